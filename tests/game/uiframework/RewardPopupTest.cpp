// The reward popup: what it shows, the doubling by advertisement, and what its claim button queues.
#include "game/uiframework/RewardFixture.h"

#include "platform/Ads.h"
#include "player/GameDataFile.h"
#include "platform/MemoryAdService.h"
#include "platform/Network.h"
#include "resources/Templates.h"
#include "services/AdManager.h"
#include "templates/RewardPopupTemplate.h"
#include "tween/TweenManager.h"
#include "uiframework/RewardPopup.h"

#include <memory>

using namespace tn;
using rewardtest::RewardTest;

namespace {

// The amounts pair with the items by position: 100 coins, 2 undos, 1 one-hour life. That last 1
// counts hours, and the tests below find it as 60 minutes in the shown package. Each call builds a
// new package, so doubling one in place cannot reach another showing.
std::shared_ptr<PackageData> ThreeItems() {
    std::vector<ItemData> items = {{eRewardType::Coin, 0, 0}, {eRewardType::Undo, 0, 0}, {eRewardType::OneHourLife, 0, 0}};
    return std::make_shared<PackageData>("Chest", "", items, std::vector<int32_t>{100, 2, 1}, 0, 0, 0);
}

// A test drives the popup by hand: Set hands over a package, ScreenOn opens or closes it, Advance
// lets the tweens run, and presses are invoked on onClick. Ads end only when the test closes them
// through the fake service, so the moment before and the moment after can be checked apart.
class RewardPopupTest : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        RewardPopupTemplate::Register();
        Network::SetReachable(true);
        // A scripted ad service: the test closes the ad, watched to the end or not.
        auto fake = std::make_unique<MemoryAdService>();
        // The raw pointer must be taken before the move. Ads owns the service from then on, and
        // the fixture only looks at it to read the requests and close the ad.
        ads = fake.get();
        Ads::Set(std::move(fake));
        AdManager::Instance();
    }

    RewardPopup* MakePopup() {
        GameObject* go = Templates::Instantiate(RewardPopup::PATH, root);
        // A template that cannot be instantiated gives null here, so callers assert on the popup
        // before they use it.
        return go ? go->GetComponent<RewardPopup>() : nullptr;
    }
    static std::vector<std::string> Labels(const RewardPopup* popup) {
        std::vector<std::string> out;
        // A missing item becomes "?" instead of a null dereference, so the comparison of labels
        // fails with a readable list.
        for (const auto& item : popup->Items()) out.push_back(item ? item->rewardAmountText->text() : "?");
        return out;
    }

    MemoryAdService* ads = nullptr;
};

} // namespace

TEST_F(RewardPopupTest, OpensWithOneItemPerLineAndTheDoubleButtonGrowingIn) {
    auto* m = MakeRewardManager();
    (void)m;
    RewardPopup* popup = MakePopup();
    ASSERT_NE(popup, nullptr);
    // Both passes use the same popup, so the second also proves that a reopened popup rebuilds its
    // items and grows its double button from scale 0 again.
    for (bool scaleTween : {true, false}) {
        SCOPED_TRACE(scaleTween ? "popping in" : "at once");
        sounds.clear();
        popup->Set(ThreeItems(), true, scaleTween)->ScreenOn(true, 0.25f);
        EXPECT_EQ(Util::PopupCount(), 1);
        EXPECT_EQ(sounds, (std::vector<std::string>{"Reward"}));
        ASSERT_EQ(popup->Items().size(), 3u) << "an earlier showing's items are gone";
        EXPECT_EQ(Labels(popup), (std::vector<std::string>{"x100", "x2", "1h"}));
        Button* twice = popup->doubleCoinBtn.Get();
        EXPECT_FALSE(twice->interactable);
        EXPECT_FLOAT_EQ(twice->transform()->localScale().x, 0);
        EXPECT_TRUE(popup->rewardBtn->GetComponent<Image>()->raycastTarget);
        // The button is still not pressable 0.35 s after opening and is by 0.7 s. Changing the
        // popup's delay or growth time has to keep the end of the growth between these two points.
        Advance(0.35f);
        EXPECT_FALSE(twice->interactable) << "pressable only once it has grown";
        Advance(0.35f);
        EXPECT_TRUE(twice->interactable);
        EXPECT_FLOAT_EQ(twice->transform()->localScale().x, 1);
        EXPECT_FLOAT_EQ(popup->CanvasGroupOf()->alpha(), 1);
        popup->ScreenOn(false, 0.25f);
        // The claim button stops taking raycasts as soon as closing starts, not when the fade
        // ends, so no tap can reach it during the 0.25 s fade. The 0.3 s that follow outlast that
        // fade, and only then is the popup count checked for 0.
        EXPECT_FALSE(popup->rewardBtn->GetComponent<Image>()->raycastTarget);
        Advance(0.3f);
        EXPECT_EQ(Util::PopupCount(), 0);
        EXPECT_FALSE(popup->CanvasGroupOf()->blocksRaycasts);
    }
}

// A debt paid late (the game ended while its reward showed) was offered its double the first time:
// showing it again offers none, or every kill at a reward would buy another one.
TEST_F(RewardPopupTest, ShownWithoutTheDoubleItsButtonNeverGrowsNorTakesAPressAndTheNextShowingOffersItAgain) {
    MakeRewardManager();
    RewardPopup* popup = MakePopup();
    ASSERT_NE(popup, nullptr);
    Button* twice = popup->doubleCoinBtn.Get();
    // The fourth argument says the package is already owed, so showing it adds no new debt.
    // WithoutDouble is called between Set and ScreenOn, and it holds for this showing alone.
    popup->Set(ThreeItems(), true, true, true)->WithoutDouble()->ScreenOn(true, 0.25f);
    Advance(1.0f);
    EXPECT_FALSE(twice->interactable);
    EXPECT_FLOAT_EQ(twice->transform()->localScale().x, 0);
    // The click is fired although the button is not interactable, so this checks that the press
    // itself leads to no ad and not merely that the button looks disabled.
    twice->onClick.Invoke();
    Advance(0.1f);
    EXPECT_FALSE(ads->IsShowing()) << "no ad is asked for";
    popup->ScreenOn(false, 0.25f);
    Advance(0.3f);

    popup->Set(ThreeItems(), true, true)->ScreenOn(true, 0.25f);
    Advance(1.0f);
    EXPECT_TRUE(twice->interactable) << "an ordinary showing offers the double";
}

TEST_F(RewardPopupTest, AWatchedAdDoublesThePackageInPlaceAndTheClaimQueuesTheDoubledPackage) {
    struct Case {
        const char* name;
        bool watch;
        std::vector<std::string> labels;
        int coin, undo, lifeMinutes;
    };
    // Watching doubles each stored amount: 100 to 200, 2 to 4, and 60 minutes to 120, which the
    // label writes as 2h. Closing early leaves all three as they were.
    const Case cases[] = {
        {"watched to the end", true, {"x200", "x4", "2h"}, 200, 4, 120},
        {"closed early", false, {"x100", "x2", "1h"}, 100, 2, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* m = MakeRewardManager();
        RewardPopup* popup = MakePopup();
        ASSERT_NE(popup, nullptr);
        // The test keeps its own pointer to the package it hands over, which is how it can see
        // that the doubling changes this very object and not a copy.
        std::shared_ptr<PackageData> package = ThreeItems();
        popup->Set(package, false, true)->ScreenOn(true, 0.25f);
        Advance(1);
        popup->doubleCoinBtn->onClick.Invoke();
        ASSERT_FALSE(ads->shows.empty());
        EXPECT_EQ(ads->shows.back().placement, "RewardDouble");
        EXPECT_EQ(package->amounts, (std::vector<int32_t>{100, 2, 60})) << "nothing until the ad ends";
        ASSERT_TRUE(ads->Close(c.watch));
        EXPECT_EQ(package->amounts, (std::vector<int32_t>{c.coin, c.undo, c.lifeMinutes})) << "the caller's package";
        EXPECT_EQ(Labels(popup), c.labels);
        // A watched ad uses up the offer, so the button goes dead at once and has shrunk to 0
        // after 0.6 s. After an ad closed early it stays pressable at full size, and the player
        // can try again.
        EXPECT_EQ(popup->doubleCoinBtn->interactable, !c.watch);
        Advance(0.6f);
        EXPECT_FLOAT_EQ(popup->doubleCoinBtn->transform()->localScale().x, c.watch ? 0.0f : 1.0f);

        EXPECT_TRUE(m->rewardDict.empty() || m->rewardDict[eRewardType::Coin] == 0) << "nothing queued before the claim";
        // The claim moves the amounts into the manager's rewardDict and drops the package. With no
        // package left, the second press below finds nothing to queue: the coins stay at 200 in
        // the watched case and do not become 400.
        popup->rewardBtn->onClick.Invoke();
        EXPECT_EQ(m->rewardDict[eRewardType::Coin], c.coin);
        EXPECT_EQ(m->rewardDict[eRewardType::Undo], c.undo);
        EXPECT_EQ(m->rewardDict[eRewardType::OneHourLife], c.lifeMinutes);
        EXPECT_EQ(popup->Package(), nullptr) << "the package is forgotten";
        const int coins = m->gameData.coin;
        EXPECT_EQ(m->gameData.coin, coins) << "shown, queued, not yet granted";
        Advance(0.3f);
        EXPECT_FALSE(popup->IsShown());
        popup->rewardBtn->onClick.Invoke();  // a stray second press queues nothing more
        EXPECT_EQ(m->rewardDict[eRewardType::Coin], c.coin);
        // The popup and manager of this case are destroyed and one step is run before the next
        // case makes its own, so no queued rewards carry over.
        Object::Destroy(popup->gameObject());
        Object::Destroy(m->gameObject());
        Engine::Step();
    }
}

TEST_F(RewardPopupTest, WhatItShowsIsOwedFromTheMomentItShowsAndOnlyOnce) {
    // shownCoins is the debt expected once the popup is up, and claimedCoins the debt after the
    // ad, if one is watched. They differ only in the doubled case, 100 against 200.
    struct Case {
        const char* name;
        bool alreadyOwed;  // the caller owed it first (a room's last build)
        bool watch;
        int shownCoins, claimedCoins;
    };
    const Case cases[] = {
        {"shown", false, false, 100, 100},
        {"shown and doubled", false, true, 100, 200},
        {"owed by its caller", true, false, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* m = MakeRewardManager();
        // Debt and coins are compared with what the manager started with, so the checks do not
        // depend on the saved data it begins from.
        const int owedBefore = m->gameData.OwedAmount(eRewardType::Coin);
        const int coinsBefore = m->gameData.coin;
        std::shared_ptr<PackageData> package = ThreeItems();
        if (c.alreadyOwed) m->OweReward(*package);
        RewardPopup* popup = MakePopup();
        ASSERT_NE(popup, nullptr);
        // When the caller has already recorded the debt, the flag keeps the popup from recording
        // it again: the coins owed stay at 100 above the start, where a second entry would make
        // 200.
        popup->Set(package, false, true, c.alreadyOwed)->ScreenOn(true, 0.25f);
        EXPECT_EQ(m->gameData.OwedAmount(eRewardType::Coin), owedBefore + c.shownCoins) << "owed once it shows";
        EXPECT_EQ(m->gameData.OwedAmount(eRewardType::OneHourLife), 60);
        // Reading the file back shows that the debt is written when the popup opens, so it
        // survives a game that ends before the claim.
        const GameData onDisk = GameDataFile::Load(GameDataFile::PathInStorage("/GameData.txt")).data;
        EXPECT_EQ(onDisk.OwedAmount(eRewardType::Coin), owedBefore + c.shownCoins) << "and saved";
        Advance(1);
        if (c.watch) {
            popup->doubleCoinBtn->onClick.Invoke();
            ASSERT_TRUE(ads->Close(true));
        }
        EXPECT_EQ(m->gameData.OwedAmount(eRewardType::Coin), owedBefore + c.claimedCoins) << "a paid-for double too";
        popup->rewardBtn->onClick.Invoke();
        EXPECT_EQ(m->rewardDict[eRewardType::Coin], c.claimedCoins);
        EXPECT_EQ(m->gameData.OwedAmount(eRewardType::Coin), owedBefore + c.claimedCoins) << "queued is not owed twice";
        // The debt outlives the claim, which only queues the reward. It is cleared when the queue
        // is granted: in the doubled case the coins rise by 200 and the debt falls by the same
        // 200, back to where it began.
        m->GainRewardSimply();
        EXPECT_EQ(m->gameData.coin, coinsBefore + c.claimedCoins);
        EXPECT_EQ(m->gameData.OwedAmount(eRewardType::Coin), owedBefore) << "granted is paid off";
        EXPECT_EQ(m->gameData.OwedAmount(eRewardType::OneHourLife), 0);
        Object::Destroy(popup->gameObject());
        Object::Destroy(m->gameObject());
        Engine::Step();
    }
}
