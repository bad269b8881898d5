// The record's own rules: rewards and their caps, the life check, the rewarded-ad gate, day counts,
// the weekday rule of a new record and the cloud rollback.
#include "game/UplinkFakes.h"
#include "game/player/PlayerFixture.h"

#include "common/GameClock.h"
#include "common/PrefKeys.h"
#include "serialize/JsonUtility.h"

#include <functional>
#include <optional>
#include <set>
#include <vector>

using namespace tn;
using playertest::kWednesday;
using playertest::PlayerTest;

namespace {

class GameDataTest : public PlayerTest {};

// The grants of a case run in list order on one record, so a second grant meets the balance the
// first one left.
struct Grant {
    eRewardType type;
    int amount;
};

// One row of the reward table: the lives to start with, the grants to make and the record that
// must come out.
struct RewardCase {
    const char* name;
    int startHearts;
    std::vector<Grant> grants;
    // Sets just the fields the grants may change. Whatever it leaves alone must keep its starting
    // value.
    std::function<void(GameData&)> expect;  // applied to a copy of the starting record
    // Total of heart events over the whole case, not per grant. It is 0 for unlimited time, which
    // leaves the heart count as it is.
    int heartEvents;
};

} // namespace

TEST_F(GameDataTest, GainRewardAddsEachTypeWithItsCapAndNothingElse) {
    // A new record holds 100 coins and one of each booster, so 50 coins give 150 and 3 undos give
    // 4. The saturation row first reaches 2147483645, where 10 more would overflow an int32 and
    // must stop at 2147483647. Unlimited-life amounts are minutes while the record holds seconds:
    // 5 becomes 300, and 1440 twice stays at 86400.
    const std::vector<RewardCase> cases = {
        {"coin", 5, {{eRewardType::Coin, 50}}, [](GameData& d) { d.coin = 150; }, 0},
        {"zero coins", 5, {{eRewardType::Coin, 0}}, [](GameData&) {}, 0},
        // A wallet near the limit fills up to it and stays there, however much more is granted.
        {"coins saturate at the limit", 5, {{eRewardType::Coin, 2147483645 - 100}, {eRewardType::Coin, 10}},
         [](GameData& d) { d.coin = 2147483647; }, 0},
        {"a full wallet stays full", 5,
         {{eRewardType::Coin, 2147483647 - 100}, {eRewardType::Coin, 2147483647}, {eRewardType::Coin, 1}},
         [](GameData& d) { d.coin = 2147483647; }, 0},
        {"undo", 5, {{eRewardType::Undo, 3}}, [](GameData& d) { d.undoItemCount = 4; }, 0},
        {"put down", 5, {{eRewardType::PutDown, 2}}, [](GameData& d) { d.putDownItemCount = 3; }, 0},
        {"shuffle", 5, {{eRewardType::Shuffle, 1000}}, [](GameData& d) { d.shuffleItemCount = 1001; }, 0},
        {"fill life refills whatever the amount", 2, {{eRewardType::FillLife, 1}}, [](GameData& d) { d.heartCount = 5; }, 1},
        {"lives", 2, {{eRewardType::Life, 2}}, [](GameData& d) { d.heartCount = 4; }, 1},
        {"lives stop at the cap", 2, {{eRewardType::Life, 10}}, [](GameData& d) { d.heartCount = 5; }, 1},
        {"five minute blocks are minutes", 5, {{eRewardType::FiveMinLife, 5}}, [](GameData& d) { d.heartInfiniteTime = 300; }, 0},
        {"one hour", 5, {{eRewardType::OneHourLife, 60}}, [](GameData& d) { d.heartInfiniteTime = 3600; }, 0},
        {"two days stop at one day", 5, {{eRewardType::OneDayLife, 1440}, {eRewardType::OneDayLife, 1440}},
         [](GameData& d) { d.heartInfiniteTime = 86400; }, 0},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameData data;
        data.heartCount = c.startHearts;
        // Copied after the starting hearts are set and before the grants, so both records differ
        // by the grants alone.
        GameData expected = data;
        c.expect(expected);
        int heartEvents = 0, currencyEvents = 0;
        data.OnChangeHeartCount = [&] { ++heartEvents; };
        data.OnChangeCurrency = [&] { ++currencyEvents; };

        for (const Grant& g : c.grants) data.GainReward(g.type, g.amount);

        // Comparing the whole saved text also catches a grant that touches some unrelated saved
        // field, which checks on single fields would miss.
        EXPECT_EQ(GameDataFile::ToText(data), GameDataFile::ToText(expected));
        EXPECT_EQ(heartEvents, c.heartEvents);
        EXPECT_EQ(currencyEvents, 0) << "granting coins leaves the display to the caller";
    }
}

TEST_F(GameDataTest, NegativeAmountsOfEveryTypeChangeNothing) {
    // Walks the enum by its length, so a reward type added later is covered without editing this
    // test.
    for (int t = 0; t < Util::GetEnumLength<eRewardType>(); ++t) {
        const auto type = static_cast<eRewardType>(t);
        SCOPED_TRACE(std::string(EnumName(type)));
        GameData data;
        // Two lives leave room below the cap of 5. FillLife ignores the size of its amount, so a
        // refill wrongly made for -5 would show up here; with full hearts it would go unseen.
        data.heartCount = 2;
        const std::string before = GameDataFile::ToText(data);
        int events = 0;
        data.OnChangeHeartCount = [&] { ++events; };
        data.GainReward(type, -5);
        EXPECT_EQ(GameDataFile::ToText(data), before);
        EXPECT_EQ(events, 0);
    }
}

TEST_F(GameDataTest, GainRewardOfAPackageGrantsEveryLineInMinutesForUnlimitedLives) {
    // A catalogue line of one hour is held as 60 minutes and grants 3600 s.
    PackageData package("Bundle", "", {{eRewardType::Coin, 0, 0}, {eRewardType::OneHourLife, 0, 0}, {eRewardType::Undo, 0, 0}},
                        {250, 1, 2}, 0, 0, 0);
    EXPECT_EQ(package.amounts, (std::vector<int32_t>{250, 60, 2}));
    GameData data;
    // Each line adds to the defaults of a new record: 100 + 250 coins, 1 + 2 undos, and 60 minutes
    // turned into 3600 seconds.
    data.GainReward(package);
    EXPECT_EQ(data.coin, 350);
    EXPECT_FLOAT_EQ(data.heartInfiniteTime, 3600);
    EXPECT_EQ(data.undoItemCount, 3);
}

TEST_F(GameDataTest, PackageConstructorsConvertAndShareCountsAsDescribed) {
    PackageData catalogue("", "", {{eRewardType::FiveMinLife, 0, 0}, {eRewardType::OneDayLife, 0, 0}, {eRewardType::OneHourLife, 0, 0}, {eRewardType::Life, 0, 0}},
                          {3, 100, -2, 4}, 0, 0, 0);
    // Time lines become minutes and are clamped: 3 five-minute blocks give 15, 100 days would be
    // 144000 but stop at 86400, and -2 hours become 0. The 4 lives are a plain count and pass
    // through.
    EXPECT_EQ(catalogue.amounts, (std::vector<int32_t>{15, 86400, 0, 4}));
    catalogue.amounts[3] = 9;
    EXPECT_EQ(catalogue.Counts()[3], 9) << "a catalogue package's counts are its amounts";

    // The coin-only constructor keeps its counts apart from its amounts, so raising the amount to
    // 80 leaves the count at 40.
    PackageData coins(40);
    coins.amounts[0] = 80;
    EXPECT_EQ(coins.Counts()[0], 40);

    // A default package has one slot for each of nine reward types, in enum order, so a type's
    // value is also its index. Reordering the enum or the slots breaks this. Its counts start at 0
    // and do not follow the amounts.
    PackageData accumulator;
    ASSERT_EQ(accumulator.items.size(), 9u);
    for (size_t i = 0; i < accumulator.items.size(); ++i) EXPECT_EQ(static_cast<size_t>(accumulator.items[i].type), i);
    accumulator.amounts[0] = 5;
    EXPECT_EQ(accumulator.Counts()[0], 0);
}

// HasHeart is more than a query: when it returns true without unlimited time running, it has
// already taken a life, so calling it twice costs two.
TEST_F(GameDataTest, HasHeartSpendsALifeOnlyWithoutUnlimitedLives) {
    struct Case {
        float infinite;
        int hearts;
        bool result;
        int heartsAfter;
        int events;
    };
    // Half a second of unlimited time is enough to play with 0 hearts. With no time left, 3 hearts
    // drop to 2 and raise one event, while 0 hearts refuse and raise none.
    const Case cases[] = {{0.5f, 0, true, 0, 0}, {0, 0, false, 0, 0}, {0, 3, true, 2, 1}, {100, 3, true, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "infinite " << c.infinite << ", hearts " << c.hearts);
        GameData data;
        data.heartInfiniteTime = c.infinite;
        data.heartCount = c.hearts;
        int events = 0;
        data.OnChangeHeartCount = [&] { ++events; };
        EXPECT_EQ(data.HasHeart(), c.result);
        EXPECT_EQ(data.heartCount, c.heartsAfter);
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(GameDataTest, SpendingCoinsHasNoFloorAndRaisesTheCurrencyEvent) {
    GameData data;
    int events = 0;
    data.OnChangeCurrency = [&] { ++events; };
    // LoseCurrency does not compare the price with the wallet: 100 - 150 is stored as -50. A
    // caller that must not go negative has to check first, as HasEnoughMoney does.
    data.LoseCurrency(150);
    EXPECT_EQ(data.coin, -50);
    EXPECT_EQ(events, 1);
}

TEST_F(GameDataTest, HasEnoughMoneyPlaysThePurchaseSoundOnlyWhenItCanPay) {
    std::vector<std::string> sounds;
    // Hooked before the first check, so a sound requested by the refused purchase would be
    // recorded too.
    tn::test::HearSoundRequests([&](const std::string& name) { sounds.push_back(name); });
    GameData data;
    EXPECT_FALSE(data.HasEnoughMoney(101));
    EXPECT_TRUE(sounds.empty());
    // The wallet holds exactly 100, which shows that a price equal to the balance can be paid.
    EXPECT_TRUE(data.HasEnoughMoney(100));
    EXPECT_EQ(sounds, std::vector<std::string>{"Purchase"});
    EXPECT_EQ(data.coin, 100) << "checking spends nothing";
}

TEST_F(GameDataTest, FirstPurchaseTurnsOnTheDoubleOfferOnce) {
    GameData data;
    data.CheckFirstPurchase();
    EXPECT_TRUE(data.isDoubleCollecting);
    // The count lives in the preferences, not in the record, and the offer depends on it. The
    // first call moves it to 1 and sets the flag; the second finds an earlier purchase and clears
    // it.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::PurchaseCount), 1);
    data.CheckFirstPurchase();
    EXPECT_FALSE(data.isDoubleCollecting);
}

TEST_F(GameDataTest, RewardedAdIsOfferedAfterTheIntervalWithinStockToPlayersShortOfCoins) {
    // Stock and interval are set here for each ad type, so the table below does not depend on the
    // configured values.
    Predefined::Reward_FillLife_StockCount = 2;
    Predefined::Reward_FillLife_Timer_FirstStock = 600;
    Predefined::Reward_DailySpin_StockCount = 1;
    Predefined::Reward_DailySpin_Timer_FirstStock = 0;
    Predefined::Reward_AddMove_StockCount = 3;
    Predefined::Reward_AddMove_Timer_FirstStock = 60;

    struct Case {
        const char* name;
        const char* type;
        std::optional<double> secondsSinceOpened;  // nullopt: never cleared a stage above 60
        int watched;
        int coin;
        bool offered;
    };
    // Each refusal fails one condition while the others hold, and the limits are tested on both
    // sides. For FillLife, 599 seconds is too early and 600 is enough, 2 watched ads use up the
    // stock of 2, and 400 coins pay the price while 399 do not.
    const Case cases[] = {
        {"never past stage 60", "FillLife", std::nullopt, 0, 0, false},
        {"interval not over", "FillLife", 599, 0, 0, false},
        {"interval over", "FillLife", 600, 0, 0, true},
        {"stock used up", "FillLife", 3600, 2, 0, false},
        {"stock left", "FillLife", 3600, 1, 0, true},
        {"can pay 400", "FillLife", 3600, 0, 400, false},
        {"one coin short", "FillLife", 3600, 0, 399, true},
        {"daily spin costs 20", "DailySpin", 10, 0, 19, true},
        {"daily spin affordable", "DailySpin", 10, 0, 20, false},
        {"daily spin stock", "DailySpin", 10, 1, 0, false},
        {"add move interval", "AddMove", 59, 0, 0, false},
        {"add move", "AddMove", 60, 2, 0, true},
        {"unknown type has no stock", "Other", 3600, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData data;
        data.coin = c.coin;
        // The opening time is counted back from kWednesday, so the elapsed seconds match the case
        // as long as the clock stands at that moment. Without a value the field keeps its default.
        if (c.secondsSinceOpened) data.lastStarterPackOpenedDateTime = kWednesday.AddSeconds(-*c.secondsSinceOpened).ToString();
        // All three counters get the same number, so the case holds whichever one the ad type
        // reads.
        data.fillLifeRewardedCount = data.dailySpinRewardedCount = data.addMoveRewardedCount = c.watched;
        EXPECT_EQ(data.CanProvideRewardAD(c.type), c.offered);
    }
}

TEST_F(GameDataTest, DaysFromFirstInstallCountWholeDaysToTodaysMidnight) {
    struct Case {
        DateTime firstLaunch;
        DateTime now;
        int days;
    };
    // The span runs from the moment of installation to the start of the current day. Installed
    // during Wednesday, Thursday's midnight is less than 24 hours away and gives 0, while Friday's
    // gives 1. Installed at midnight sharp, the next day already gives 1.
    const Case cases[] = {
        {kWednesday, kWednesday.AddHours(5), 0},                                   // the day of installation
        {kWednesday, DateTime::FromParts(2026, 1, 8, 23, 0, 0), 0},                // the next day
        {kWednesday, DateTime::FromParts(2026, 1, 9, 0, 0, 1), 1},                 // the second day after
        {DateTime::FromParts(2026, 1, 7), DateTime::FromParts(2026, 1, 8, 8, 0, 0), 1},  // installed at midnight
        {kWednesday, DateTime::FromParts(2026, 2, 7, 12, 0, 0), 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.ToString());
        GameClock::Reset();  // each case a run of its own: the game's clock never runs back within one
        GameData data;
        data.firstEncountDateTime = c.firstLaunch.ToString();
        Clock::Set(c.now);
        EXPECT_EQ(data.GetFlowedDayFromFirstInstall(), c.days);
    }
}

TEST_F(GameDataTest, NewRecordMarksThisWeeksEarlierBonusDaysAsPlayed) {
    struct Case {
        DateTime day;
        std::array<bool, 7> played;
    };
    // Index 0 is Monday. Days before the current one count as played and the current day stays
    // open, so Wednesday marks two days and Sunday, even in its last second, marks six.
    const Case cases[] = {
        {DateTime::FromParts(2026, 1, 5, 10), {false, false, false, false, false, false, false}},  // Monday
        {kWednesday, {true, true, false, false, false, false, false}},
        {DateTime::FromParts(2026, 1, 11, 23, 59, 59), {true, true, true, true, true, true, false}},  // Sunday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.ToString());
        // The clock must be set before the record is built, because the constructor reads the
        // weekday.
        Clock::Set(c.day);
        GameData data;
        EXPECT_EQ(data.dailyBonusLevelPlayedDatas, c.played);
        EXPECT_EQ(data.dailyBonusLevelUsedCoinAmounts, (std::array<int32_t, 7>{}));
    }
}

TEST_F(GameDataTest, RollbackTakesTheCloudProgressButKeepsLocalWalletLivesAndBoosters) {
    GameData local;
    local.lastStarterPackOpenedDateTime = kWednesday.ToString();
    // A cloud copy in which every member differs from the local one.
    Json cloudJson = JsonUtility::ToJsonValue(local);
    // Changes the members by their JSON type instead of by name, so a new field joins the test by
    // itself. A member of a type not handled here would stay equal on both sides and prove
    // nothing.
    for (auto it = cloudJson.begin(); it != cloudJson.end(); ++it) {
        Json& v = it.value();
        if (v.is_boolean()) v = !v.get<bool>();
        else if (v.is_number_integer()) v = v.get<int64_t>() + 7;
        else if (v.is_number_float()) v = v.get<double>() + 3.5;
        else if (v.is_string()) v = DateTime::FromParts(2025, 6, 1, 8, 0, 0).ToString();
        else if (v.is_array()) {
            for (Json& e : v) e = e.is_boolean() ? Json(!e.get<bool>()) : Json(e.get<int64_t>() + 1);
        }
    }
    GameData cloud;
    ASSERT_TRUE(JsonUtility::FromJsonValue(cloudJson, cloud));
    // Taken before the rollback, as the reference for the fields that must survive it.
    const Json localJson = JsonUtility::ToJsonValue(local);

    int events = 0;
    local.OnChangeHeartCount = [&] { ++events; };
    local.OnChangeCurrency = [&] { ++events; };
    local.RollbackGameData(cloud);

    // A saved field missing from this set is expected to come from the cloud. A new field that
    // should stay local has to be added here as well as in the rollback.
    const std::set<std::string> kept = {"heartCount", "coin", "putDownItemCount", "undoItemCount", "shuffleItemCount",
                                        "dailyBonusLevelIndex", "dailyBonusLevelPlayedDatas",
                                        "dailyBonusLevelUsedCoinAmounts", "coinRewardAdCoolTime",
                                        "curCoinRewardAdCoolTime", "shopCoinRewardedCount", "firstEncountDateTime",
                                        "dailyBonusWeekStartDay", "owedRewardAmounts"};
    const Json after = JsonUtility::ToJsonValue(local);
    for (auto it = after.begin(); it != after.end(); ++it) {
        SCOPED_TRACE(it.key());
        const Json& expected = kept.count(it.key()) ? localJson[it.key()] : cloudJson[it.key()];
        EXPECT_EQ(it.value(), expected) << (kept.count(it.key()) ? "must stay local" : "must come from the cloud");
    }
    // Hearts and coins keep their local values, so there is no change to announce.
    EXPECT_EQ(events, 0);
    // The cloud record has no handlers, so copying it whole over the local one would have emptied
    // these.
    EXPECT_TRUE(local.OnChangeHeartCount) << "the events stay hooked";
}
