// Reward packages: unlimited-life amounts held as minutes, one amounts list under two names in a
// catalogue package (and only there), prices, amounts by type, the coin analytics, and what a
// level's special tiles pay.
#include "game/economy/EconomyFixture.h"

#include "board/eSpecialTile.h"
#include "common/PackageData.h"
#include "common/PrefKeys.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

using namespace economytest;

namespace {

// Builds a package through the constructor the tests below expect to convert life amounts to
// minutes and to join amounts and counts in one list. Types and amounts pair up by position, so
// both need the same length. Item costs, product id and sale are left at zero or empty because no
// test here reads them.
PackageData Catalogue(std::vector<eRewardType> types, std::vector<int32_t> amounts, int32_t gem = 0, float dollar = 0) {
    std::vector<ItemData> items;
    for (eRewardType t : types) items.emplace_back(t, 0.0f, 0.0f);
    return PackageData("P", "", items, std::move(amounts), gem, dollar, 0);
}

// The written amount is in units of the reward, such as days. The held amount is in minutes for
// the three unlimited-life kinds and unchanged for the rest.
struct MinutesCase {
    eRewardType type;
    int32_t written;
    int32_t held;
};

// Held minutes stay within 0 to 86400, which is 60 days. 17280 * 5 is exactly 86400 and passes,
// while 1441 * 60 = 86460 is cut. 2000000000 days times 1440 does not fit in 32 bits, so the
// product must not be formed in an int32_t before the limit is applied. Negative life amounts
// become 0, but -5 coins stay -5.
TEST(PackageDataMinutes, UnlimitedLivesAreHeldAsClampedMinutesAndOtherKindsAsWritten) {
    const MinutesCase cases[] = {
        {eRewardType::FiveMinLife, 3, 15},         {eRewardType::OneHourLife, 2, 120},
        {eRewardType::OneDayLife, 1, 1440},        {eRewardType::OneDayLife, 60, 86400},
        {eRewardType::OneDayLife, 100, 86400},     {eRewardType::OneHourLife, 1441, 86400},
        {eRewardType::FiveMinLife, 17280, 86400},  {eRewardType::OneDayLife, 2000000000, 86400},
        {eRewardType::FiveMinLife, -1, 0},         {eRewardType::OneDayLife, -2000000000, 0},
        {eRewardType::Coin, -5, -5},               {eRewardType::Life, 100000, 100000},
        {eRewardType::Undo, 2, 2},                 {eRewardType::FillLife, 1, 1},
    };
    for (const MinutesCase& c : cases) {
        const PackageData p = Catalogue({c.type}, {c.written});
        EXPECT_EQ(p.amounts, std::vector<int32_t>{c.held}) << EnumName(c.type) << " " << c.written;
    }
    // Lines convert one by one, wherever they stand.
    const PackageData mixed = Catalogue({eRewardType::Coin, eRewardType::FiveMinLife, eRewardType::Coin}, {5, 5, 5});
    // Only the middle line is a life kind: 5 * 5 = 25, with the coins on both sides untouched.
    EXPECT_EQ(mixed.amounts, (std::vector<int32_t>{5, 25, 5}));
    // A package without reward lines (the no-ads offer) converts nothing.
    const PackageData none("NoAds", "noads", {}, {}, 0, 3.99f, 0);
    EXPECT_TRUE(none.items.empty());
    EXPECT_TRUE(none.amounts.empty());
}

// Writes are tried from both names, since a change through either one must be seen through the
// other.
TEST(PackageDataLists, ACataloguePackageHasOneAmountsListUnderTwoNames) {
    PackageData p = Catalogue({eRewardType::Coin, eRewardType::Undo}, {100, 2});
    ASSERT_TRUE(p.counts.SharesWith(p.amounts));
    p.amounts[0] = 250;
    EXPECT_EQ(p.counts[0], 250);
    p.counts[1] = 7;
    EXPECT_EQ(p.amounts[1], 7);
    p.SetRewardAmount(eRewardType::Coin, 500);
    EXPECT_EQ(p.Counts()[0], 500) << "in place, seen under both names";
    // The new list is longer than the old one, so this also shows that the shared list is replaced
    // as a whole, size included.
    p.amounts = std::vector<int32_t>{1, 2, 3};
    EXPECT_EQ(p.counts, (std::vector<int32_t>{1, 2, 3})) << "assigning a whole list keeps the two names one";

    // A copy (the reward popup doubles a copy of a wheel prize) is a package of its own, with its
    // own two names still one list.
    PackageData copy = p;
    // If the copy still used the original's list, doubling a prize in the popup would change the
    // prize on the wheel as well.
    copy.amounts[0] = 999;
    EXPECT_EQ(copy.counts[0], 999);
    EXPECT_EQ(p.amounts[0], 1) << "the original is untouched";
    // This package starts with two separate lists. Assignment must take over p's arrangement, one
    // list under two names, without tying the two packages together.
    PackageData assigned(5);
    assigned = p;
    assigned.counts[2] = 42;
    EXPECT_EQ(assigned.amounts[2], 42);
    EXPECT_EQ(p.amounts[2], 3);
    // After the move only the new package is used, and its two names must still mean one list.
    PackageData moved = std::move(copy);
    moved.amounts[1] = 11;
    EXPECT_EQ(moved.counts[1], 11);
}

// Covers the three other constructors: a coin amount, the default, and special tiles. Adding to
// the amounts must leave the counts as they were, so coins.counts is still 40 after its amount has
// grown to 120.
TEST(PackageDataLists, BuiltInCodeTheAmountsAndCountsAreTwoLists) {
    PackageData coins(40);
    PackageData accumulator;
    PackageData fromTiles(std::map<eSpecialTile, int>{{eSpecialTile::Coin, 6}});
    for (PackageData* p : {&coins, &accumulator, &fromTiles}) {
        EXPECT_FALSE(p->counts.SharesWith(p->amounts));
        const std::vector<int32_t> countsBefore = p->counts;
        p->amounts[0] += 80;
        EXPECT_EQ(p->counts, countsBefore);
    }
    EXPECT_EQ(coins.counts, std::vector<int32_t>{40});
    // The default package has one line for each of the nine reward types in value order, so a
    // type's value is also its index. Its counts are still all 0 although amounts[0] is now 80.
    ASSERT_EQ(accumulator.items.size(), 9u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(accumulator.items[static_cast<size_t>(i)].type, static_cast<eRewardType>(i));
    EXPECT_EQ(accumulator.counts, std::vector<int32_t>(9, 0));
    PackageData copy = coins;
    EXPECT_FALSE(copy.counts.SharesWith(copy.amounts)) << "a copy keeps the lists apart";
}

// The tile count becomes the reward amount, here 9 coins. The counts list stays empty for such a
// package, so code that reads it by item index would go out of range.
TEST(PackageDataSpecialTiles, PaysTheRewardOfTheTileKindsNameAndNothingForNoTiles) {
    const PackageData coins(std::map<eSpecialTile, int>{{eSpecialTile::Coin, 9}});
    ASSERT_EQ(coins.items.size(), 1u);
    EXPECT_EQ(coins.items[0].type, eRewardType::Coin);
    EXPECT_EQ(coins.amounts, std::vector<int32_t>{9});
    EXPECT_TRUE(coins.counts.empty());

    // One package per sub-stage is kept and summed; a sub-stage without special tiles must add
    // empty lists, not missing ones.
    const std::vector<PackageData> subStages = {PackageData(std::map<eSpecialTile, int>{}), coins,
                                                PackageData(std::map<eSpecialTile, int>{})};
    // at() throws when a package has more items than amounts, so the loop also checks that the two
    // lists match. The sum is 0 + 9 + 0.
    int32_t total = 0;
    for (const PackageData& p : subStages)
        for (size_t i = 0; i < p.items.size(); ++i) total += p.amounts.at(i);
    EXPECT_EQ(total, 9);
    const PackageData& empty = subStages[0];
    EXPECT_TRUE(empty.items.empty());
    EXPECT_TRUE(empty.amounts.empty());
    EXPECT_TRUE(empty.counts.empty());
    EXPECT_EQ(empty.GetRewardAmount(eRewardType::Coin), 0);

    // A kind with no reward of its name pays nothing and says so.
    tn::test::LogCapture log;
    // The kind without a reward is left out instead of getting a zero line, so the coin amount is
    // the first entry.
    const PackageData none(std::map<eSpecialTile, int>{{eSpecialTile::None, 3}, {eSpecialTile::Coin, 1}});
    EXPECT_EQ(none.amounts, std::vector<int32_t>{1});
    EXPECT_EQ(log.Problems().size(), 1u);
}

struct CostCase {
    int32_t gem;
    float dollar;
    float cost;
};

// The coin price wins whenever it is above zero, even when it is the smaller number: 1 coin
// against 2.5 gives 1. A price of -5 coins does not count, so 1.99 is used, and with neither price
// the cost is 0.
TEST(PackageDataCost, IsTheCoinPriceWhenThereIsOneElseTheMoneyPrice) {
    const CostCase cases[] = {{0, 4.99f, 4.99f}, {300, 0, 300}, {300, 4.99f, 300}, {1, 2.5f, 1}, {-5, 1.99f, 1.99f}, {0, 0, 0}};
    for (const CostCase& c : cases) EXPECT_FLOAT_EQ(Catalogue({eRewardType::Coin}, {1}, c.gem, c.dollar).Cost(), c.cost) << c.gem;
}

// Reading gives 2, not the sum 2 + 4 = 6, but writing sets both Undo lines to 9. After a write,
// the lines of one type no longer differ.
TEST(PackageDataAmounts, ReadTheFirstLineOfATypeAndWriteEveryLineOfIt) {
    PackageData p = Catalogue({eRewardType::Undo, eRewardType::Coin, eRewardType::Undo}, {2, 50, 4});
    EXPECT_EQ(p.GetRewardAmount(eRewardType::Undo), 2);
    EXPECT_EQ(p.GetRewardAmount(eRewardType::Shuffle), 0);
    p.SetRewardAmount(eRewardType::Undo, 9);
    EXPECT_EQ(p.amounts, (std::vector<int32_t>{9, 50, 9}));
    p.SetRewardAmount(eRewardType::Shuffle, 3);
    EXPECT_EQ(p.amounts, (std::vector<int32_t>{9, 50, 9})) << "a type the package lacks changes nothing";
}

// An empty optional means that no event may be sent at all, which is not the same as an event with
// amount 0.
struct CoinLogCase {
    const char* name;
    std::vector<eRewardType> types;
    std::vector<int32_t> amounts;
    std::optional<int32_t> logged;
};

// Uses the fixture for its open preferences and its recorded analytics, both of which the coin log
// needs.
class CoinAnalytics : public EconomyTest {};

TEST_F(CoinAnalytics, OnlyTheFirstCoinLineCountsAndOnlyWhenItPays) {
    using R = eRewardType;
    // With 25 and 100 coins the event says 25, not 125. When the first coin line is 0 or negative,
    // the search does not go on to the 100 after it.
    const CoinLogCase cases[] = {
        {"coins", {R::Coin}, {40}, 40},
        {"after a booster", {R::Undo, R::Coin}, {3, 25}, 25},
        {"first of two", {R::Coin, R::Coin}, {25, 100}, 25},
        {"first is zero", {R::Coin, R::Coin}, {0, 100}, std::nullopt},
        {"first is negative", {R::Coin, R::Coin}, {-5, 100}, std::nullopt},
        {"no coins", {R::Undo, R::OneHourLife}, {3, 1}, std::nullopt},
        {"nothing", {}, {}, std::nullopt},
    };
    // The level in the event comes from this stored value, so 37 must appear there unchanged, as
    // text.
    tn::PlayerPrefs::SetInt(PrefKeys::StageIndex, 37);
    for (const CoinLogCase& c : cases) {
        // Events pile up in the fixture, so the list is emptied for each case to keep the count
        // and events[0] about this package.
        events.clear();
        Catalogue(c.types, c.amounts).CheckLogGainCoin("DailySpin");
        if (!c.logged) {
            EXPECT_TRUE(events.empty()) << c.name;
            // Skips the checks below, which read events[0] and would go out of range on an empty
            // list.
            continue;
        }
        ASSERT_EQ(events.size(), 1u) << c.name;
        EXPECT_EQ(events[0].name, "CoinEarned");
        EXPECT_EQ(events[0].params.at("CoinEarned_Level"), "37");
        EXPECT_EQ(events[0].params.at("CoinEarned_By"), "DailySpin");
        EXPECT_EQ(events[0].params.at("CoinEarned_Currency"), std::to_string(*c.logged)) << c.name;
    }
}

} // namespace
