// The life refill: the offer follows the number of refills ever made (free and not declinable,
// then 400 coins or an ad, the third as a day of unlimited lives), the ad only for players who
// cannot pay within the day's stock, the shop when coins are short, nothing for an ad closed
// early; in the level the grant is at once (the retry follows it, a plain refill closes the popup),
// in the lobby the popup closes and the lives fly to the top bar.
#include "game/uiframework/TopBarFixture.h"

#include "services/Predefined.h"
#include "uiframework/RewardParticleUI.h"

using namespace tn;
using topbartest::TopBarTest;

namespace {

using HeartPayPopupTest = TopBarTest;

// The three ways to pay for a refill, each with a button of its own on the popup.
enum class HeartPayOffer { Free, Coins, Ad };

// Turns an offer into the button that takes it, so a table of steps can say which one to press.
tn::Button* HeartPayButton(HeartPayPopup* p, HeartPayOffer offer) {
    switch (offer) {
    case HeartPayOffer::Free: return p->freeFillLifeBtn.Get();
    case HeartPayOffer::Coins: return p->fillLifeBtn.Get();
    case HeartPayOffer::Ad: return p->fillLife_AdsBtn.Get();
    }
    // Reached only by a value outside the enumeration; the switch covers every named one.
    return nullptr;
}

// The stock of the day's refill ads, open an hour after the first starter pack.
void HeartPayAllowAds(GameData& record, int stock = 2) {
    // The first stock opens 600 s after the starter pack, and the hour that has passed is 3600 s,
    // so ads are available. The record must be that of the manager just built, so this is called
    // after Build.
    Predefined::Reward_FillLife_StockCount = stock;
    Predefined::Reward_FillLife_Timer_FirstStock = 600;
    record.lastStarterPackOpenedDateTime = "2026-01-07 08:30:15";
}

} // namespace

TEST_F(HeartPayPopupTest, TheRefillsGoFreeThenCoinsThenADayOfUnlimitedLivesThenCoinsAgain) {
    struct Step {
        const char* name;
        HeartPayOffer offer;
        bool exitShown;
        bool unlimitedOffer;
        int livesAfter;
        float unlimitedAfter;
        int coinsAfter;
    };
    // The steps depend on their order: the number of refills made carries over from one to the
    // next and selects the offer. The wallet does not carry over, so each paid step ends at 1000 -
    // 400 = 600 coins. The third grants time instead of lives: the single life stays, and 86400 s
    // is 24 hours.
    const Step steps[] = {
        {"first: free, no way out", HeartPayOffer::Free, false, false, 5, 0, 1000},
        {"second: 400 coins", HeartPayOffer::Coins, true, false, 5, 0, 600},
        {"third: a day of unlimited lives for 400", HeartPayOffer::Coins, true, true, 1, 86400, 600},
        {"fourth: all lives for 400 again", HeartPayOffer::Coins, true, false, 5, 0, 600},
    };
    // Built once, outside the loop, so that the refill count survives from step to step.
    Build(false);
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(s.name);
        SetWallet(1, 1000);
        OpenHearts();
        ASSERT_EQ(Open(), std::vector<std::string>{"HeartPay"});
        EXPECT_EQ(Shown(hearts->freeFillLifeBtn), s.offer == HeartPayOffer::Free);
        EXPECT_EQ(Shown(hearts->fillLifeBtn), s.offer == HeartPayOffer::Coins);
        EXPECT_FALSE(Shown(hearts->fillLife_AdsBtn));
        EXPECT_EQ(hearts->ExitButton()->gameObject()->activeSelf(), s.exitShown);
        EXPECT_EQ(hearts->isInfiniteLifePopup, s.unlimitedOffer);
        EXPECT_EQ(Shown(hearts->infiniteLifeUI), s.unlimitedOffer);
        EXPECT_EQ(Shown(hearts->fillLifeUI), !s.unlimitedOffer);
        // The time label is filled in at every step, even while the unlimited section is hidden.
        EXPECT_EQ(TextOf(hearts->infiniteLifeTimeText), "24 h");
        EXPECT_EQ(TextOf(hearts->heartCountText), "1");

        // Cleared just before the press, so that the count and events[0] below speak of this
        // refill alone.
        events.clear();
        ASSERT_TRUE(Press(HeartPayButton(hearts, s.offer)));
        EXPECT_EQ(ui->gameData.heartCount, s.livesAfter);
        EXPECT_EQ(ui->heartCount, s.livesAfter) << "the display follows at once";
        // Less the seconds since the record's time was last accounted.
        EXPECT_NEAR(ui->gameData.heartInfiniteTime, s.unlimitedAfter, 2);
        EXPECT_NEAR(ui->heartInfiniteTime, s.unlimitedAfter, 2);
        EXPECT_EQ(ui->gameData.coin, s.coinsAfter);
        EXPECT_EQ(Count("CoinConsumed"), s.offer == HeartPayOffer::Coins ? 1 : 0);
        if (s.offer == HeartPayOffer::Coins) {
            EXPECT_EQ(events[0].second.at("CoinConsumed_Type"), "LifeCharge");
            EXPECT_EQ(events[0].second.at("CoinConsumed_Amount"), "400");
        }
        // The free refill counts like a paid one; that is what moves the next step on to the 400
        // coins.
        EXPECT_EQ(PayCount(), static_cast<int>(i) + 1);
        Engine::RunFrames(20);
        EXPECT_EQ(Open(), std::vector<std::string>{}) << "nothing follows the refill: the popup goes";
    }
}

TEST_F(HeartPayPopupTest, TheAdIsOfferedOnlyToPlayersWhoCannotPayWithinTheDaysStock) {
    struct Case {
        const char* name;
        int coins;
        int watchedToday;
        bool afterFirstStock;
        bool ad;
    };
    const Case cases[] = {
        {"350 coins: only the ad", 350, 0, true, true},
        {"400 coins: only the coins", 400, 0, true, false},
        {"350 coins, the day's ads used up: the coins", 350, 2, true, false},
        {"350 coins before the first stock: the coins", 350, 0, false, false},
    };
    // Every case gets a new world, because the stock, the wallet and the refill count must not
    // leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One refill already made puts the free offer behind the player. It is stored before
        // Build, so the scene starts with it.
        PlayerPrefs::SetInt(PrefKeys::HeartPayCount, 1);
        Build(false);
        SetWallet(2, c.coins);
        HeartPayAllowAds(ui->gameData);
        // The clock stands an hour after 08:30:15, so this pack was opened five minutes ago: 300
        // s, short of the 600 s the first stock needs.
        if (!c.afterFirstStock) ui->gameData.lastStarterPackOpenedDateTime = "2026-01-07 09:25:15";
        // Two ads watched use up the stock of two, although the player is still short of coins.
        ui->gameData.fillLifeRewardedCount = c.watchedToday;
        OpenHearts();
        EXPECT_EQ(Shown(hearts->fillLife_AdsBtn), c.ad);
        // With no ad to offer, the coin button shows even to a player with 350 coins; pressing it
        // then leads to the shop.
        EXPECT_EQ(Shown(hearts->fillLifeBtn), !c.ad);
        EXPECT_FALSE(Shown(hearts->freeFillLifeBtn));
        // ResetWorld clears the scene of this case and SetUp prepares the fixture again, as gtest
        // does only once per test.
        test::ResetWorld();
        SetUp();
    }
}

TEST_F(HeartPayPopupTest, AWatchedAdRefillsAndCountsAndOneClosedEarlyGrantsNothing) {
    struct Case {
        const char* name;
        int payCount;
        bool watched;
        int livesAfter;
        float unlimitedAfter;
    };
    const Case cases[] = {
        {"watched", 1, true, 5, 0},
        {"watched on the unlimited offer", 2, true, 2, 86400},
        {"closed early", 1, false, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetInt(PrefKeys::HeartPayCount, c.payCount);
        Build(false);
        SetWallet(2, 350);
        HeartPayAllowAds(ui->gameData);
        OpenHearts();
        ASSERT_TRUE(Press(hearts->fillLife_AdsBtn.Get()));
        ASSERT_EQ(ads->shows.size(), 1u);
        EXPECT_EQ(ads->shows[0].placement, "FillLife");
        EXPECT_TRUE(ads->Close(c.watched));
        Engine::RunFrames(20);
        EXPECT_EQ(ui->gameData.heartCount, c.livesAfter);
        EXPECT_NEAR(ui->gameData.heartInfiniteTime, c.unlimitedAfter, 2);
        EXPECT_EQ(ui->gameData.fillLifeRewardedCount, c.watched ? 1 : 0);
        EXPECT_EQ(PayCount(), c.payCount + (c.watched ? 1 : 0));
        EXPECT_EQ(ui->gameData.coin, 350) << "the ad pays";
        EXPECT_EQ(hearts->IsShown(), !c.watched) << "the player may still pay or leave";
        test::ResetWorld();
        ForgetSavedRecord();  // the grant was saved; each case starts from a new record
        SetUp();
    }
}

TEST_F(HeartPayPopupTest, ShortOfCoinsTheShopOpensAndNothingIsSpent) {
    PlayerPrefs::SetInt(PrefKeys::HeartPayCount, 1);
    Build(false);
    // One coin below the price, the nearest amount that must still be refused.
    SetWallet(2, 399);
    OpenHearts();
    ASSERT_TRUE(Press(hearts->fillLifeBtn.Get()));
    Engine::RunFrames(20);
    // The refill popup stays open beneath the shop, and none of the values checked below has
    // changed.
    EXPECT_EQ(Open(), (std::vector<std::string>{"HeartPay", "Shop"}));
    EXPECT_EQ(ui->gameData.coin, 399);
    EXPECT_EQ(ui->gameData.heartCount, 2);
    EXPECT_EQ(PayCount(), 1);
    EXPECT_EQ(Count("CoinConsumed"), 0);
}

// The coin refill never looks unavailable: short of coins it says how many are missing, and a press
// still leads on (to the shop); with enough coins the line is gone.
TEST_F(HeartPayPopupTest, ShortOfCoinsTheRefillShowsTheShortfallAndStaysPressable) {
    struct Case {
        int coins;
        const char* line;  // "" when hidden
    };
    const Case cases[] = {
        {0, "Short by <sprite=0>400: the shop has more"},
        {399, "Short by <sprite=0>1: the shop has more"},
        {400, ""},
        {1000, ""},
    };
    PlayerPrefs::SetInt(PrefKeys::HeartPayCount, 1);
    Build(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        SetWallet(2, c.coins);
        OpenHearts();
        ASSERT_TRUE(Shown(hearts->fillLifeBtn));
        ASSERT_NE(hearts->shortfallText.Get(), nullptr);
        EXPECT_EQ(hearts->shortfallText->gameObject()->activeInHierarchy(), *c.line != 0);
        if (*c.line) {
            EXPECT_EQ(TextOf(hearts->shortfallText), c.line);
        }
        EXPECT_TRUE(hearts->fillLifeBtn->IsInteractable());
        hearts->ScreenOn(false, 0);
        Engine::RunFrames(2);
    }
}

TEST_F(HeartPayPopupTest, PressesWhileTheSceneIsBusyAreIgnored) {
    PlayerPrefs::SetInt(PrefKeys::HeartPayCount, 1);
    Build(false);
    SetWallet(2, 1000);
    OpenHearts();
    ui->SetIsAnyActing(true, "HeartPayPopupTest");
    sounds.clear();
    ASSERT_TRUE(Press(hearts->fillLifeBtn.Get()));
    EXPECT_EQ(sounds, std::vector<std::string>{"Button"});
    EXPECT_EQ(ui->gameData.coin, 1000);
    EXPECT_EQ(ui->gameData.heartCount, 2);
    EXPECT_EQ(PayCount(), 1);
}

// Opened from the level's top bar, the very first refill has no close button; after its grant
// nothing else closed it, so it stayed on the level for good.
TEST_F(HeartPayPopupTest, TheFirstRefillFromTheLevelsTopBarClosesAfterItsGrant) {
    Build(false);
    SetWallet(2, 100);
    // Goes through the bar's own button instead of OpenHearts, since the way the popup was opened
    // is what matters here.
    ASSERT_TRUE(Press(bar->openHeartPurchasePopupBtn.Get()));
    Engine::RunFrames(20);
    ASSERT_EQ(Open(), std::vector<std::string>{"HeartPay"});
    EXPECT_FALSE(hearts->ExitButton()->gameObject()->activeSelf());
    ASSERT_TRUE(Press(hearts->freeFillLifeBtn.Get()));
    EXPECT_EQ(ui->gameData.heartCount, 5);
    Engine::RunFrames(20);
    EXPECT_EQ(Open(), std::vector<std::string>{});
    // The popup count is kept apart from the list of open popups, so both have to return to
    // nothing.
    EXPECT_EQ(Util::PopupCount(), 0);
    EXPECT_FALSE(hearts->IsShown());
}

// The last chance's retry asks for lives: the grant comes first and at once, then the retry (which
// closes every popup itself); the popup does not close under it.
TEST_F(HeartPayPopupTest, InTheLevelTheRetryFollowsTheGrantAtOnce) {
    Build(false);
    SetWallet(0, 100);
    std::vector<int> livesAtRetry;
    std::vector<bool> shownAtRetry;
    OpenHearts();
    // Set on the popup after it has opened, because closing drops the callback. It records what
    // holds at the moment of the call, which could not be told from the state afterwards.
    hearts->OnFilledLife = [&] {
        livesAtRetry.push_back(ui->gameData.heartCount);
        // A popup that has begun to close may still be shown, so fading is ruled out as well.
        shownAtRetry.push_back(hearts->IsShown() && !hearts->IsFading());
    };
    ASSERT_TRUE(Press(hearts->freeFillLifeBtn.Get()));
    // No frame has run since the press, so a recorded value means that the callback ran inside it.
    // Five lives rather than zero show that the grant came before it.
    EXPECT_EQ(livesAtRetry, std::vector<int>{5}) << "in the same press, after the grant";
    EXPECT_EQ(shownAtRetry, std::vector<bool>{true});
    Engine::RunFrames(20);
    EXPECT_EQ(Open(), std::vector<std::string>{"HeartPay"}) << "the retry decides what closes";
    // Twenty frames later the callback has still run only once.
    EXPECT_EQ(livesAtRetry.size(), 1u);
}

TEST_F(HeartPayPopupTest, InTheLobbyThePopupClosesTheLivesFlyToTheTopBarAndThenThePlayFollows) {
    Build(true);
    SetWallet(0, 100);
    int filled = 0;
    OpenHearts();
    // The checks inside run when the callback does, at the end of the flight, and not here.
    hearts->OnFilledLife = [&] {
        ++filled;
        EXPECT_FALSE(ui->IsAnyActing()) << "after the flight";
        EXPECT_EQ(ui->heartCount, 5);
    };
    ASSERT_TRUE(Press(hearts->freeFillLifeBtn.Get()));
    // Closing and flight both start within the press, before any frame has run.
    EXPECT_TRUE(hearts->IsFading()) << "closing";
    EXPECT_TRUE(ui->IsAnyActing()) << "the lives fly";
    Engine::RunFrames(20);
    EXPECT_FALSE(hearts->OnFilledLife) << "closed: it let go of it, and the grant kept its own";
    // Other particles may be in the scene, so a single one of the Life kind is enough.
    bool lifeFlies = false;
    for (RewardParticleUI* p : World::FindObjectsOfType<RewardParticleUI>())
        lifeFlies |= p->rewardType == eRewardType::Life;
    EXPECT_TRUE(lifeFlies);
    EXPECT_EQ(ui->topBarLifeUITrm.Get(), bar->lifeTargetPoint.Get()) << "to the top bar's heart";
    EXPECT_EQ(bar->lifeUI->parent(), ui->RootCvs()) << "the lives counter is lifted above everything";
    // The popup has gone by now, but the lives are still on their way, so the play must not have
    // started.
    EXPECT_EQ(filled, 0);
    EXPECT_EQ(Open(), std::vector<std::string>{});
    // Runs frame by frame until the callback fires, for at most 300 frames, so the test does not
    // depend on the exact length of the flight.
    ASSERT_TRUE(Engine::RunUntil([&] { return filled > 0; }, 300));
    EXPECT_EQ(filled, 1);
    EXPECT_NE(bar->lifeUI->parent(), ui->RootCvs()) << "back in its pill";
    // The stored count was already 5 when the callback ran; the bar's labels are read only after
    // these further frames. With all five lives there is no wait to count down, so the timer reads
    // "Full".
    Engine::RunFrames(70);
    EXPECT_EQ(TextOf(bar->heartCountText), "5");
    EXPECT_EQ(TextOf(bar->coolTimeText), "Full");
}
