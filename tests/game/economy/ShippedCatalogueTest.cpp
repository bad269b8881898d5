// The catalogue the game ships: everything the popups expect of the tables, and the prices of the
// game's economy. A content edit that breaks one of these fails here.
#include "game/economy/EconomyFixture.h"

#include "board/TileChecker.h"
#include "levelend/LevelFailPopup.h"
#include "player/GameData.h"
#include "uiframework/HeartPayPopup.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <set>
#include <string>

using namespace economytest;

namespace {

// The shop's package views; the first four are always shown, the rest only when unfolded.
const std::map<std::string, bool> kShopViews = {
    {"AdCoin", true}, {"CoinS", true}, {"CoinM", true}, {"CoinL", true}, {"Bundle", false}};

// Coins a booster is worth when used (what the board charges for it), and what a life refill costs.
const std::map<eRewardType, int32_t> kCoinValue = {{eRewardType::Undo, TileChecker::kUndoCoins},
                                                   {eRewardType::PutDown, TileChecker::kPutDownCoins},
                                                   {eRewardType::Shuffle, TileChecker::kShuffleCoins}};
constexpr int32_t kLifeRefill = HeartPayPopup::kFillLifeCoins;

class ShippedCatalogue : public EconomyTest {};

void ExpectWellFormed(const PackageData& p, const std::string& where) {
    EXPECT_FALSE(p.items.empty()) << where;
    EXPECT_EQ(p.items.size(), p.amounts.size()) << where << ": one amount per reward line";
    for (int32_t a : p.amounts.Values()) EXPECT_GT(a, 0) << where;
    if (!p.productId.empty()) {
        EXPECT_GT(p.dollar, 0.0f) << where << ": a bought package has a price";
    } else {
        EXPECT_EQ(p.dollar, 0.0f) << where << ": a free package has no money price";
    }
}

TEST_F(ShippedCatalogue, MeetsEveryExpectationOfTheGame) {
    BMManager* bm = LoadCatalogue();
    ASSERT_TRUE(bm->IsComplete()) << (log.Problems().empty() ? "" : log.Problems()[0]);
    EXPECT_TRUE(log.Problems().empty());

    // Item table: one row per reward type in value order; id n is type n - 1.
    ASSERT_EQ(bm->itemDataDict.size(), 9u);
    for (int id = 1; id <= 9; ++id) EXPECT_EQ(bm->itemDataDict.at(id).type, static_cast<eRewardType>(id - 1));
    EXPECT_EQ(bm->itemDataDict.at(2).gemCost, static_cast<float>(kLifeRefill)) << "FillLife is worth a refill";
    EXPECT_EQ(bm->itemDataDict.at(8).gemCost, static_cast<float>(kLifeRefill)) << "a day of lives is the refill's other offer";
    for (const auto& [type, coins] : kCoinValue)
        EXPECT_EQ(bm->itemDataDict.at(static_cast<int>(type) + 1).gemCost, static_cast<float>(coins)) << EnumName(type);

    // Starter packs: three level bands, all bought, dearer as the player goes on.
    const auto& starter = bm->GetStarterPackData();
    ASSERT_GE(starter.size(), 3u);
    for (size_t i = 0; i < starter.size(); ++i) {
        ExpectWellFormed(*starter[i], "starter " + std::to_string(i));
        EXPECT_FALSE(starter[i]->productId.empty());
        if (i > 0) {
            EXPECT_GT(starter[i]->dollar, starter[i - 1]->dollar);
        }
    }

    // Piggy bank: two thresholds from the first lines, the second being the bank's full mark.
    const auto& piggy = bm->GetPiggyBankData();
    ASSERT_GE(piggy.size(), 2u);
    for (size_t i = 0; i < piggy.size(); ++i) {
        ExpectWellFormed(*piggy[i], "piggy " + std::to_string(i));
        EXPECT_EQ(piggy[i]->items[0].type, eRewardType::Coin);
        EXPECT_FALSE(piggy[i]->productId.empty());
    }
    EXPECT_LT(piggy[0]->amounts[0], piggy[1]->amounts[0]);
    EXPECT_EQ(piggy[1]->amounts[0], GameData().maxCoinStack) << "the full mark is where the bank stops filling";

    // Shop: two tables row for row, each naming a view; the double offer carries twice the first amount.
    const auto& store = bm->GetStorePackData();
    const auto& doubled = bm->GetDoubleStorePackData();
    ASSERT_EQ(store.size(), doubled.size());
    int alwaysShown = 0, adOffers = 0;
    for (size_t i = 0; i < store.size(); ++i) {
        const PackageData& s = *store[i];
        const PackageData& d = *doubled[i];
        const std::string where = "shop row " + std::to_string(i);
        ExpectWellFormed(s, where);
        ExpectWellFormed(d, where + " (double)");
        ASSERT_TRUE(kShopViews.count(s.name)) << where << ": no view " << s.name;
        alwaysShown += kShopViews.at(s.name);
        adOffers += s.name == "AdCoin";
        EXPECT_EQ(s.productId.empty(), s.name == "AdCoin") << where << ": only the ad offer is not bought";
        EXPECT_EQ(d.name, s.name) << where;
        EXPECT_EQ(d.productId, s.productId) << where;
        EXPECT_EQ(d.dollar, s.dollar) << where;
        ASSERT_EQ(d.items.size(), s.items.size()) << where;
        for (size_t k = 0; k < s.items.size(); ++k) EXPECT_EQ(d.items[k].type, s.items[k].type) << where;
        EXPECT_EQ(d.amounts[0], 2 * s.amounts[0]) << where;
        for (size_t k = 1; k < s.amounts.size(); ++k) EXPECT_EQ(d.amounts[k], s.amounts[k]) << where;
    }
    EXPECT_EQ(alwaysShown, 4) << "the shop shows exactly four offers while folded";
    EXPECT_EQ(adOffers, 1);

    // Endless gift: enough for three cards, free and bought mixed.
    const auto& gifts = bm->GetEndlessGiftPackData();
    ASSERT_GE(gifts.size(), 10u);
    int free = 0;
    std::set<std::string> names;
    for (size_t i = 0; i < gifts.size(); ++i) {
        ExpectWellFormed(*gifts[i], "gift " + std::to_string(i));
        free += gifts[i]->productId.empty();
        names.insert(gifts[i]->name);
    }
    EXPECT_GT(free, 0);
    EXPECT_LT(free, static_cast<int>(gifts.size()));
    EXPECT_TRUE(gifts.front()->productId.empty()) << "a new player's first gift is free";
    EXPECT_EQ(names.size(), gifts.size()) << "analytics tells the gifts apart by name";

    // Booster packs: one per booster, priced in coins at the booster's worth.
    const auto& packs = bm->GetCurrencyPackData();
    for (const auto& [type, coins] : kCoinValue) {
        ASSERT_TRUE(packs.count(type)) << EnumName(type);
        const PackageData& p = *packs.at(type);
        ExpectWellFormed(p, std::string(EnumName(type)) + " pack");
        EXPECT_EQ(p.items[0].type, type);
        EXPECT_TRUE(p.productId.empty()) << "paid with coins";
        EXPECT_EQ(p.gem, p.amounts[0] * coins) << EnumName(type);
        EXPECT_EQ(static_cast<int>(p.Cost() * 0.5f) * 2, p.gem) << "the half-price sale is whole coins";
    }

    // Last chance.
    ASSERT_NE(bm->LastChancePackageData(), nullptr);
    ExpectWellFormed(*bm->LastChancePackageData(), "last chance");
    EXPECT_GE(bm->LastChancePackageData()->GetRewardAmount(eRewardType::Coin), LevelFailPopup::kContinueCoins)
        << "it pays at least the continue it replaces";

    // Wheels: one prize per slot of the eight, with weights that read as percentages.
    for (ePayType pay : {ePayType::Free, ePayType::Coin, ePayType::RewardAD}) {
        const BMManager::RouletteList* wheel = bm->GetRoulettePackageDict(pay);
        ASSERT_NE(wheel, nullptr);
        ASSERT_EQ(wheel->size(), 8u) << EnumName(pay);
        int sum = 0;
        for (const auto& slot : *wheel) {
            ExpectWellFormed(*slot->packageData, std::string(EnumName(pay)) + " wheel " + slot->packageData->name);
            EXPECT_TRUE(slot->packageData->productId.empty());
            EXPECT_GT(slot->percent, 0);
            sum += slot->percent;
        }
        EXPECT_EQ(sum, 100) << EnumName(pay);
    }
}

// A paid spin (20 coins) should cost the player a little on average, never pay out like a level.
TEST_F(ShippedCatalogue, TheCoinWheelGivesBackAboutWhatASpinCosts) {
    BMManager* bm = LoadCatalogue();
    ASSERT_TRUE(bm->IsComplete());
    auto worth = [&](const PackageData& p) {
        double coins = 0;
        for (size_t k = 0; k < p.items.size(); ++k) {
            const eRewardType t = p.items[k].type;
            const int32_t units = t == eRewardType::FiveMinLife ? p.amounts[k] / 5
                                  : t == eRewardType::OneHourLife ? p.amounts[k] / 60
                                  : t == eRewardType::OneDayLife  ? p.amounts[k] / 1440
                                                                  : p.amounts[k];
            coins += units * static_cast<double>(bm->itemDataDict.at(static_cast<int>(t) + 1).gemCost);
        }
        return coins;
    };
    auto expected = [&](ePayType pay) {
        double total = 0;
        for (const auto& slot : *bm->GetRoulettePackageDict(pay)) total += slot->percent / 100.0 * worth(*slot->packageData);
        return total;
    };
    EXPECT_GT(expected(ePayType::Coin), 15.0);
    EXPECT_LT(expected(ePayType::Coin), 20.0);
    EXPECT_GT(expected(ePayType::Free), expected(ePayType::Coin));
    EXPECT_GT(expected(ePayType::RewardAD), expected(ePayType::Free)) << "watching an ad is worth more than the free spin";
}

} // namespace
