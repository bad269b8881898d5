// The level-clear screen over the shipped level scene, opened directly after the stage is set:
// what a clear pays and queues, how the stored stage advances, the piggy bank and the starter pack
// offer, the chest of every tenth stage, the coin counter, and the three buttons.
#include "game/UplinkFakes.h"
#include "game/board/BoardFixture.h"
#include "game/uiframework/ScenePopupFixture.h"

#include "board/GameManager.h"
#include "board/StageManager.h"
#include "common/PrefKeys.h"
#include "economy/PiggyBankPopup.h"
#include "economy/StarterPackPopup.h"
#include "levelend/IBuildableRooms.h"
#include "levelend/LevelClearPopup.h"
#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/MemoryAdService.h"
#include "services/AdManager.h"
#include "storage/PlayerPrefs.h"
#include "uiframework/RewardPopup.h"

#include <fmt/format.h>

#include <filesystem>

#include <functional>
#include <string>
#include <vector>

using namespace tn;

namespace {

// Each case stores a stage, builds the level scene, opens the popup by hand and steps the engine
// frame by frame. Calls go in one order: SetUp installs the recording analytics and the scripted
// ads, BuildAt fills the pointers the tests read, the case then adjusts the game record, and Open
// starts the clear. Coins are followed through two places, the queue in the reward dictionary and
// the granted amount in the game record, while the label on the screen may run ahead of both.
// Table tests share this one object, so they rebuild the world with NextCase between rows.
class LevelClearFixture : public popuptest::ScenePopupTest {
protected:
    // NextCase calls this again within one test, so it has to work on a freshly reset world as
    // well as at the start. The fixed random seed makes each case draw the same numbers from run
    // to run.
    void SetUp() override {
        ScenePopupTest::SetUp();
        Random::InitState(20260107);
        Analytics::Set(std::make_unique<boardtest::RecordingAnalytics>(&events));
        auto fake = std::make_unique<MemoryAdService>();
        // The raw pointer is taken before the move, which leaves `fake` null. Ads owns the service
        // from then on, so `ads` may be used only as long as that service stays installed.
        ads = fake.get();
        Ads::Set(std::move(fake));
    }

    // The scene with the stored stage at `stage`; the record's coins and lives as a new player's.
    void BuildAt(int stage) {
        // Stored before the scene is built, so that whatever reads the stage while the scene comes
        // up already finds this one.
        PlayerPrefs::SetInt(PrefKeys::StageIndex, stage);
        BuildScene();
        sm = StageManager::Instance();
        gm = GameManager::Instance();
        // The manager's index is capped at the number of maps while the stored stage is not. With
        // 170 maps, BuildAt(171) stores 171 but gives the manager 170, which is how a player who
        // has cleared everything is set up.
        sm->ForceSetStageIndex(std::min(stage, Util::GetMapCount()));
        popup = ui->GetUI<LevelClearPopup>("LevelClear");
        ASSERT_NE(popup, nullptr);
        AdManager::Instance();  // loads one ad of each kind from the scripted service
    }
    // No frame is stepped here. What a test checks straight after Open must therefore have
    // happened inside the call itself, and anything animated needs frames first.
    void Open() { popup->ScreenOn(true, 0.25f); }
    // A fresh world and an empty data directory for the next case of a table.
    void NextCase() {
        // The order matters: the old world goes first, then its files, then the recorded events,
        // and only then is the new world set up. Afterwards `sm`, `gm` and `popup` still hold the
        // old addresses until the next BuildAt fills them again.
        tn::test::ResetWorld();
        for (const auto& entry : std::filesystem::directory_iterator(data.Path())) std::filesystem::remove_all(entry);
        events = {};
        SetUp();
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 1200) { return Engine::RunUntil(done, maxFrames); }
    // The continue and home buttons take presses.
    bool Ready() const {
        // The home button grows in from nothing, so its scale tells when the appearance is over;
        // 0.99 leaves room for rounding. A daily bonus clear keeps the continue button hidden, so
        // that test waits on the other two conditions alone.
        return popup->continueBtn->interactable && popup->CanvasGroupOf()->blocksRaycasts &&
               popup->homeBtn->transform()->localScale().x > 0.99f;
    }
    // One frame; the chest's reward popup, once it shows, is claimed.
    void StepClaimingChest() {
        // The popup is pressed only when fully shown. The result of the press is not looked at,
        // because a press that does not take is simply tried again on the next frame while the
        // popup is still up.
        Engine::Step();
        PopupScreen* reward = ui->GetUI("Reward");
        if (reward && reward->IsShown() && !reward->IsFading()) Press("Reward/rewardBtn");
    }
    bool RunUntilReady() {
        // Readiness is tested before each step, so a screen that is already ready costs no frame,
        // and once more after the loop for the last step. Only the chest's reward is claimed on
        // the way: a test in which the starter pack or the piggy bank opens has to close it
        // itself.
        for (int frame = 0; frame < 1500; ++frame) {
            if (Ready()) return true;
            StepClaimingChest();
        }
        return Ready();
    }
    int Queued(eRewardType type) const {
        // Looked up with find, since indexing the map would insert an entry and change the queue
        // that is being checked.
        auto it = ui->rewardDict.find(type);
        return it == ui->rewardDict.end() ? 0 : it->second;
    }
    int StoredStage() const { return PlayerPrefs::GetInt(PrefKeys::StageIndex, PrefKeys::StageIndexDefault); }
    int ClearEvents() const {
        int n = 0;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test; each match adds one.
        for (const auto& e : events.analytics) n += e.name.rfind("level_clear_", 0) == 0;
        return n;
    }

    boardtest::EventRecord events;
    MemoryAdService* ads = nullptr;
    StageManager* sm = nullptr;
    GameManager* gm = nullptr;
    LevelClearPopup* popup = nullptr;
};

// ---------------------------------------------------------------- payouts and the stage advance

TEST_F(LevelClearFixture, PaysByStageAndAdvancesTheStoredStageAtOnce) {
    // Compared with the real map count in every row, so adding or removing stage files fails here
    // with a clear cause instead of as a wrong payout.
    const int last = 170;  // the shipped stages
    struct Case {
        int stage;
        int coins;
        int storedAfter;
    };
    // Stages 20 and 21 lie on either side of the drop from ten coins to five. Stage 171 is past
    // the last map: it pays one coin and the stored stage stays at 171, as there is nothing to
    // advance to.
    const Case cases[] = {{20, 10, 21}, {21, 5, 22}, {last + 1, 1, last + 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        BuildAt(c.stage);
        ASSERT_EQ(Util::GetMapCount(), last);
        ui->gameData.isPaidAnyStarterPack = true;  // no offer in the way at 21
        Open();
        EXPECT_EQ(Queued(eRewardType::Coin), c.coins) << "queued, not granted";
        EXPECT_EQ(ui->gameData.coin, 100);
        EXPECT_EQ(StoredStage(), c.storedAfter) << "stored before any animation";
        EXPECT_EQ(popup->isClearedStage, c.stage > last);
        // The manager is checked only for shipped stages, because BuildAt capped its index for the
        // row past the end.
        if (c.stage <= last) {
            EXPECT_EQ(sm->StageIndex(), c.stage + 1);
        }
        NextCase();
    }
}

TEST_F(LevelClearFixture, LogsTheTenthStageClearsOnly) {
    // Stage 31 is the counterexample. Counting every event with the prefix, besides the exact
    // name, also catches a clear that is logged under another stage's number.
    const int cases[] = {30, 31};
    for (int stage : cases) {
        SCOPED_TRACE(stage);
        BuildAt(stage);
        Open();
        EXPECT_EQ(events.Count(events.analytics, "level_clear_030"), stage == 30 ? 1 : 0);
        EXPECT_EQ(ClearEvents(), stage == 30 ? 1 : 0);
        NextCase();
    }
    // The number is padded with zeros to three digits, so 10 becomes 010 and 100 stays as it is.
    EXPECT_EQ(LevelClearPopup::ClearEventName(100), "level_clear_100");
    EXPECT_EQ(LevelClearPopup::ClearEventName(10), "level_clear_010");
}

TEST_F(LevelClearFixture, ADailyBonusClearQueuesItsRewardAndLeavesTheStageAndBankAlone) {
    BuildAt(15);
    // The type and the reward are set after the scene is built and before Open, because the reward
    // is queued during the opening itself.
    sm->stageType = eStageType::DailyBonus;
    PackageData daily;  // one line per reward kind
    daily.SetRewardAmount(eRewardType::Coin, 40);
    daily.SetRewardAmount(eRewardType::Undo, 1);
    sm->calculatedDailyLevelRewardPackageData = daily;
    std::vector<std::string> scenes;
    // Stands in for the real scene change: it notes the scene's name and leaves the callback
    // uncalled, so the level scene stays up for the checks after the home press.
    tn::test::PlugSceneLoader([&](bool, const std::string&, const std::string& scene, std::function<void()>) {
        scenes.push_back(scene);
    });
    Open();
    EXPECT_EQ(Queued(eRewardType::Coin), 40);
    EXPECT_EQ(Queued(eRewardType::Undo), 1);
    EXPECT_EQ(StoredStage(), 15) << "no stage advance";
    // Stage 15 is above ten, where an ordinary clear would add 30 to the bank, so the zero comes
    // from the stage type and not from the stage number.
    EXPECT_EQ(ui->gameData.stackedCoin, 0) << "no piggy bank";
    const boardtest::LoggedEvent* earned = events.Last("CoinEarned");
    ASSERT_NE(earned, nullptr);
    EXPECT_EQ(earned->params.at("CoinEarned_By"), "DailyBonus");

    ASSERT_TRUE(RunUntil([&] { return popup->CanvasGroupOf()->blocksRaycasts &&
                                      popup->homeBtn->transform()->localScale().x > 0.99f; }));
    EXPECT_EQ(popup->RewardItems().size(), 2u) << "a coin item and a booster item, no empty lines";
    EXPECT_EQ(popup->progressBox->localScale().x, 0) << "no progress box";
    EXPECT_EQ(popup->continueBtn->transform()->localScale().x, 0) << "only the way home";
    ASSERT_TRUE(Press("LevelClear/homeBtn"));
    EXPECT_EQ(scenes, std::vector<std::string>{"Lobby"});
    // The 100 coins at the start plus the 40 queued ones, granted by the home press.
    EXPECT_EQ(ui->gameData.coin, 140);
    EXPECT_EQ(events.Count(events.analytics, "DailyBounsLevel_LevelClear"), 1);
}

// ---------------------------------------------------------------- progress box and chest

TEST_F(LevelClearFixture, TheTenthStageFillsTheBarAndOpensTheChestForThirtyCoins) {
    // The coins go 100, 110, 140: ten for the clear are granted when the chest opens, and the
    // chest's thirty after its popup is claimed.
    BuildAt(10);
    Open();
    EXPECT_EQ(popup->progressText->text(), "10 / 10");
    RewardPopup* reward = ui->GetUI<RewardPopup>("Reward");
    ASSERT_NE(reward, nullptr);
    float biggestChest = 0;
    float fullestBar = 0;
    // The peaks are gathered on each poll because they are gone by the time the reward popup is
    // up: the chest has shrunk to 0 and the progress has started again from 0.
    ASSERT_TRUE(RunUntil([&] {
        biggestChest = std::max(biggestChest, popup->chest->localScale().x);
        fullestBar = std::max(fullestBar, popup->progressBar->fillAmount());
        return reward->IsShown() && !reward->IsFading();
    }));
    EXPECT_FLOAT_EQ(fullestBar, 1.0f);
    EXPECT_GT(biggestChest, 2.9f) << "the chest grows to three times its size";
    EXPECT_EQ(popup->chest->localScale().x, 0) << "and bursts";
    ASSERT_NE(reward->Package(), nullptr);
    EXPECT_EQ(reward->Package()->GetRewardAmount(eRewardType::Coin), 30);
    EXPECT_EQ(ui->gameData.coin, 110) << "the clear coins were granted when the chest opened";
    EXPECT_EQ(popup->progressText->text(), "0 / 10");
    EXPECT_FALSE(Ready()) << "the buttons wait for the chest";

    // Claimed by hand here, so that the state before the claim could be checked first.
    ASSERT_TRUE(Press("Reward/rewardBtn"));
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(ui->gameData.coin, 140) << "the thirty coins flew and were granted";
    EXPECT_EQ(popup->coinText->text(), "140");
    EXPECT_NEAR(popup->chest->localScale().x, 1.0f, 0.01f);
}

TEST_F(LevelClearFixture, TheEleventhStageStartsTheBarAgainWithoutAChest) {
    // Progress counts within a block of ten, so stage 11 shows 1 of 10 and a bar filled to 0.1.
    // With no chest to force a grant, the record stays at 100 until a button is pressed.
    BuildAt(11);
    Open();
    EXPECT_EQ(popup->progressText->text(), "1 / 10");
    ASSERT_TRUE(RunUntilReady());
    EXPECT_FALSE(ui->GetUI("Reward")->IsShown());
    EXPECT_NEAR(popup->progressBar->fillAmount(), 0.1f, 0.001f);
    EXPECT_EQ(ui->gameData.coin, 100);
}

// ---------------------------------------------------------------- the starter pack offer

TEST_F(LevelClearFixture, StageTwentyOneOffersTheStarterPackFirstAndQueuesTheClearAfterIt) {
    // The opening splits in two here. The stage is stored at once, while the payout and the title
    // wait until the offer has closed. A change that queues coins before the offer, or delays the
    // stored stage until after it, fails this test.
    BuildAt(21);
    Open();
    auto* starter = ui->GetUI<StarterPackPopup>("StarterPack");
    ASSERT_NE(starter, nullptr);
    EXPECT_TRUE(starter->IsShown());
    EXPECT_EQ(Queued(eRewardType::Coin), 0) << "nothing queued while the offer shows";
    EXPECT_EQ(StoredStage(), 22) << "the stage advances all the same";
    // Half a second or so of frames shows that the clear is really held back and not just a few
    // frames late.
    Engine::RunFrames(30);
    EXPECT_EQ(Queued(eRewardType::Coin), 0);
    EXPECT_EQ(popup->topText->maxVisibleCharacters(), 0) << "the clear waits for the offer";

    // Closed without buying, which must let the clear go on just the same.
    starter->ScreenOn(false, 0.25f);
    ASSERT_TRUE(RunUntil([&] { return !starter->IsShown(); }));
    EXPECT_EQ(Queued(eRewardType::Coin), 5);
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(ui->gameData.coin, 100) << "still only queued";
}

TEST_F(LevelClearFixture, ABoughtStarterPackIsNotOfferedAgain) {
    BuildAt(41);
    // With the flag set no offer holds the clear, so the five coins are already queued when Open
    // returns.
    ui->gameData.isPaidAnyStarterPack = true;
    Open();
    EXPECT_FALSE(ui->GetUI("StarterPack")->IsShown());
    EXPECT_EQ(Queued(eRewardType::Coin), 5);
}

// ---------------------------------------------------------------- the piggy bank

TEST_F(LevelClearFixture, ThePiggyBankFillsAboveStageTenWhileOnlineAndNotFull) {
    struct Case {
        const char* what;
        int stage;
        int stacked;
        bool online;
        int stackedAfter;
        bool panelShows;
    };
    // A clear adds 30 up to a limit of 500, so 490 ends at 500 and not at 520. A bank that starts
    // full gains nothing and shows no panel, unlike one that fills up during this clear.
    const Case cases[] = {
        {"stage ten", 10, 0, true, 0, false},
        {"stage eleven", 11, 0, true, 30, true},
        {"capped", 11, 490, true, 500, true},
        {"offline", 11, 0, false, 0, false},
        {"already full", 11, 500, true, 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildAt(c.stage);
        Network::SetReachable(c.online);
        ui->gameData.stackedCoin = c.stacked;
        // The thresholds stay out of the way.
        ui->gameData.firstPointPopupOpened = ui->gameData.secondPointPopupOpened = true;
        Open();
        EXPECT_EQ(ui->gameData.stackedCoin, c.stackedAfter) << "added at once";
        // Activation depends on the stage alone: the offline and the already full rows are active
        // too, although their bank does not grow.
        EXPECT_EQ(ui->gameData.isPiggyBankActived, c.stage > 10);
        float biggestPanel = 0;
        int firstTitleFrame = -1;
        // Stepped by hand instead of with RunUntilReady, because the panel shows and hides again
        // before the buttons are ready and its largest size has to be caught on the way. The stage
        // ten row also has a chest to claim.
        for (int frame = 0; frame < 900 && !Ready(); ++frame) {
            StepClaimingChest();
            biggestPanel = std::max(biggestPanel, popup->piggyBankPanel->localScale().x);
            if (firstTitleFrame < 0 && popup->topText->maxVisibleCharacters() > 0) firstTitleFrame = frame;
        }
        EXPECT_TRUE(Ready());
        EXPECT_EQ(biggestPanel > 0.99f, c.panelShows);
        if (c.panelShows) {
            EXPECT_EQ(popup->piggyBankAmountText->text(), std::to_string(c.stackedAfter)) << "counted up to the bank";
            EXPECT_LT(firstTitleFrame, 10) << "the ribbon has its title while the bank fills";
        } else {
            EXPECT_LT(firstTitleFrame, 10) << "the clear animation follows at once";
        }
        NextCase();
    }
}

TEST_F(LevelClearFixture, AReachedThresholdOpensThePiggyBankOnce) {
    BuildAt(12);
    // The clear adds 30, so the bank reaches 270: past the first threshold at 250 and short of the
    // second at 500. Only the first flag may be set.
    ui->gameData.stackedCoin = 240;
    Open();
    auto* bank = ui->GetUI<PiggyBankPopup>("PiggyBank");
    ASSERT_NE(bank, nullptr);
    ASSERT_TRUE(RunUntil([&] { return bank->IsShown() && !bank->IsFading(); }));
    EXPECT_TRUE(ui->gameData.firstPointPopupOpened);
    EXPECT_FALSE(ui->gameData.secondPointPopupOpened);
    EXPECT_FALSE(Ready()) << "the clear waits for the bank";
    // RunUntilReady does not close the bank, and the buttons do not appear while it is open.
    bank->ScreenOn(false, 0.25f);
    EXPECT_TRUE(RunUntilReady());
}

TEST_F(LevelClearFixture, ThePiggyBankNamesTheHighestThresholdReachedAndOpensOncePerThreshold) {
    BuildAt(5);
    auto* bank = ui->GetUI<PiggyBankPopup>("PiggyBank");
    ASSERT_NE(bank, nullptr);
    // The shipped catalogue's rows start at 250 and 500 coins.
    struct Case {
        int stacked;
        int index;
    };
    // Each threshold is tried one coin below and exactly on it: 249 gives no index, 250 gives
    // index 0, 499 is still 0 and 500 gives 1. More than 500 stays at the last index.
    const Case cases[] = {{0, -1}, {249, -1}, {250, 0}, {499, 0}, {500, 1}, {620, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stacked);
        ui->gameData.stackedCoin = c.stacked;
        // A start value that no row expects, so the call has to write the index even when it
        // returns false, where it reports -1.
        int index = 7;
        EXPECT_EQ(bank->IsEnoughCoinStackedForPurchaseAble(index), c.index >= 0);
        EXPECT_EQ(index, c.index);
    }
    // Each index has its own flag, and setting one leaves the other alone. An index outside the
    // two rows, including the -1 for no threshold reached, never opens the popup.
    EXPECT_TRUE(bank->ShouldOpenPopup(0) && bank->ShouldOpenPopup(1));
    ui->gameData.firstPointPopupOpened = true;
    EXPECT_FALSE(bank->ShouldOpenPopup(0));
    EXPECT_TRUE(bank->ShouldOpenPopup(1));
    ui->gameData.secondPointPopupOpened = true;
    EXPECT_FALSE(bank->ShouldOpenPopup(1));
    EXPECT_FALSE(bank->ShouldOpenPopup(-1));
    EXPECT_FALSE(bank->ShouldOpenPopup(2));
}

TEST_F(LevelClearFixture, TheStarterPackIsTheOneOfThePlayersBand) {
    BuildAt(5);
    auto* starter = ui->GetUI<StarterPackPopup>("StarterPack");
    ASSERT_NE(starter, nullptr);
    const char* names[] = {"StarterA", "StarterB", "StarterC"};
    struct Case {
        int stored;
        int band;
    };
    // The rows sit on both sides of each border: 40 is the last stage of the first pack, 41 to 60
    // get the second, and 61 onwards the third.
    const Case cases[] = {{40, 0}, {41, 1}, {60, 1}, {61, 2}, {90, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::SetInt(PrefKeys::StageIndex, c.stored);
        // Set reads the stored stage anew on each call, so one scene serves all rows and no
        // NextCase is needed.
        ASSERT_EQ(starter->Set(), starter);
        ASSERT_NE(starter->Package(), nullptr);
        EXPECT_EQ(starter->Package()->name, names[c.band]);
    }
    ui->gameData.isPaidAnyStarterPack = false;
    starter->SetPaidData();
    EXPECT_TRUE(ui->gameData.isPaidAnyStarterPack);
}

// ---------------------------------------------------------------- the coin counter

TEST_F(LevelClearFixture, TheCoinLabelCountsUpByTheClearBeforeTheRecordChanges) {
    BuildAt(5);
    Open();
    // Only changes of the label are recorded, starting from the text right after opening, so the
    // list holds each shown value once, in order.
    std::vector<std::string> shown{popup->coinText->text()};
    for (int frame = 0; frame < 300; ++frame) {
        Engine::Step();
        if (popup->coinText->text() != shown.back()) shown.push_back(popup->coinText->text());
        // Checked on every frame, because the label climbs to 110 while the record must still hold
        // 100; the two meet only when a button grants the queue.
        ASSERT_EQ(ui->gameData.coin, 100) << "the record waits for a button";
    }
    ASSERT_TRUE(Ready());
    // Fewer than seven steps are accepted, since coins that land within one frame show up as a
    // single change.
    ASSERT_GE(shown.size(), 5u) << "seven coins, one step each";
    EXPECT_EQ(shown.front(), "100");
    EXPECT_EQ(shown.back(), "110");
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_LT(std::stoi(shown[i - 1]), std::stoi(shown[i]));
    EXPECT_EQ(popup->RewardItems().size(), 1u);
}

// ---------------------------------------------------------------- the buttons

TEST_F(LevelClearFixture, TheButtonsTakeNoPressUntilTheyHaveAppeared) {
    BuildAt(5);
    Open();
    // Twenty frames fall within the opening animation, before the buttons have appeared. The press
    // must be refused, yet the stage is already stored as 6.
    Engine::RunFrames(20);
    EXPECT_FALSE(Press("LevelClear/continueBtn"));
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(StoredStage(), 6);
    ASSERT_TRUE(RunUntilReady());
    EXPECT_NEAR(popup->doubleCoinBtn->transform()->localScale().x, 1.0f, 0.01f) << "offered after every clear";
}

TEST_F(LevelClearFixture, WatchingTheDoubleCoinAdQueuesTheCoinsAgainAndContinueGrantsBoth) {
    BuildAt(5);
    Open();
    ASSERT_TRUE(RunUntilReady());
    ASSERT_TRUE(Press("LevelClear/doubleCoinBtn"));
    ASSERT_FALSE(ads->shows.empty());
    EXPECT_EQ(ads->shows.back().placement, "DoubleCoin");
    // Closing with true reports a watched ad. The queued ten are granted, making 110, and ten more
    // are queued, so continue brings the record to 120.
    ASSERT_TRUE(ads->Close(true));
    EXPECT_EQ(ui->gameData.coin, 110) << "the clear coins granted at once";
    EXPECT_EQ(Queued(eRewardType::Coin), 10) << "and the same again queued";
    // Gives the coin shower time to finish. The label then reads 120 while the record is still at
    // 110.
    Engine::RunFrames(180);
    EXPECT_EQ(popup->coinText->text(), "120") << "the shower counts the doubled coins";
    ASSERT_TRUE(Press("LevelClear/continueBtn"));
    EXPECT_EQ(ui->gameData.coin, 120);
}

TEST_F(LevelClearFixture, ADoubleCoinAdClosedEarlyPaysNothing) {
    BuildAt(5);
    Open();
    ASSERT_TRUE(RunUntilReady());
    ASSERT_TRUE(Press("LevelClear/doubleCoinBtn"));
    ASSERT_TRUE(ads->Close(false));
    // The first ten stay queued exactly as before the ad: an early close neither grants nor
    // doubles them.
    EXPECT_EQ(Queued(eRewardType::Coin), 10);
    EXPECT_EQ(ui->gameData.coin, 100);
}

TEST_F(LevelClearFixture, ContinueGrantsAndLoadsTheNextStageWithoutSpendingALife) {
    BuildAt(5);
    ui->gameData.heartCount = 3;
    Open();
    ASSERT_TRUE(RunUntilReady());
    // The press itself succeeds, as the button is live, but its handler must do nothing while
    // something is acting. The flag is released under the same name it was set with.
    ui->SetIsAnyActing(true, "LevelClearPopupTest");
    EXPECT_TRUE(Press("LevelClear/continueBtn"));
    EXPECT_TRUE(popup->IsShown()) << "ignored while busy";
    ui->SetIsAnyActing(false, "LevelClearPopupTest");

    ASSERT_TRUE(Press("LevelClear/continueBtn"));
    EXPECT_EQ(ui->gameData.coin, 110);
    EXPECT_EQ(gm->playType, PlayType::ContinueStart);
    EXPECT_EQ(gm->clearType, ClearType::ContinueClear);
    const boardtest::LoggedEvent* start = events.Last("LevelStart");
    ASSERT_NE(start, nullptr);
    // Stage 5 was cleared and the stored stage moved on at Open, so the level that starts is 6.
    EXPECT_EQ(start->params.at("Start_Level"), "6");
    ASSERT_TRUE(RunUntil([&] { return !popup->IsShown() && !sm->IsLoading(); }));
    EXPECT_EQ(sm->loadedStageNumber(), 6);
    EXPECT_EQ(ui->gameData.heartCount, 3);
    EXPECT_EQ(Util::PopupCount(), 0);
}

TEST_F(LevelClearFixture, HomeGoesToTheLobbyAndShowsTheExitAdOnlyAboveStageEleven) {
    struct Case {
        int stage;
        bool exitAd;
    };
    const Case cases[] = {{10, false}, {11, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        BuildAt(c.stage);
        std::vector<std::string> scenes;
        // Unlike the daily bonus test, this loader runs the callback at once, so whatever waits on
        // the scene change is done before the checks.
        tn::test::PlugSceneLoader([&](bool, const std::string&, const std::string& scene, std::function<void()> cb) {
            scenes.push_back(scene);
            if (cb) cb();
        });
        ui->gameData.firstPointPopupOpened = ui->gameData.secondPointPopupOpened = true;
        Open();
        ASSERT_TRUE(RunUntilReady());
        // Ads shown earlier are left out, so only those caused by the home press count.
        const size_t before = ads->shows.size();
        ASSERT_TRUE(Press("LevelClear/homeBtn"));
        EXPECT_EQ(scenes, std::vector<std::string>{"Lobby"});
        const int chest = c.stage == 10 ? 30 : 0;
        // Stage 10 ends at 140 because its chest pays thirty more; stage 11 ends at 110.
        EXPECT_EQ(ui->gameData.coin, 100 + 10 + chest) << "granted before leaving";
        bool exitShown = false;
        for (size_t i = before; i < ads->shows.size(); ++i) exitShown |= ads->shows[i].placement == "IngameExit";
        EXPECT_EQ(exitShown, c.exitAd);
        NextCase();
    }
}

TEST_F(LevelClearFixture, TheBuildableMarkFollowsTheRoomCatalogue) {
    // The object lives outside the loop because the link is given only its address, and the popup
    // may ask it at any time while it is up. The first row plugs nothing and expects the mark to
    // stay hidden.
    struct AlwaysBuildable final : IBuildableRooms {
        bool IsBuildableMetaExist() const override { return true; }
    } buildableRooms;
    const bool cases[] = {false, true};
    for (bool buildable : cases) {
        SCOPED_TRACE(buildable);
        BuildAt(5);
        if (buildable) Uplink<IBuildableRooms>::Plug(&buildableRooms);
        Open();
        ASSERT_TRUE(RunUntilReady());
        // The mark may still be growing when the buttons are ready, so it gets a few more frames.
        Engine::RunFrames(40);
        EXPECT_NEAR(popup->buildableMark->localScale().x, buildable ? 1.0f : 0.0f, 0.01f);
        NextCase();
    }
}

TEST_F(LevelClearFixture, CoinAndLifeFlightsOfTheLevelLandOnTheScreensCounters) {
    // The popup is never opened here: the flight targets must be in place as soon as the scene is
    // built, since coins and lives fly during the level.
    BuildAt(5);
    EXPECT_EQ(ui->topBarCoinUITrm.Get(), popup->coinImgTrm.Get());
    EXPECT_EQ(ui->topBarLifeUITrm.Get(), popup->lifeImgTrm.Get());
    EXPECT_EQ(ui->startBtnTrm.Get(), popup->continueBtn->transform());
}

TEST_F(LevelClearFixture, ABoosterHighlightLiftsTheNextLevelButtonOnlyWhileTheScreenIsUp) {
    BuildAt(5);
    // The button's own parent is kept from before the opening, as the highlight moves the button
    // to the root canvas and has to put it back exactly here.
    Transform* own = popup->continueBtn->transform()->parent();
    Open();
    ASSERT_TRUE(RunUntilReady());
    ASSERT_TRUE(ui->FocusItemUI);
    ui->FocusItemUI(eRewardType::Undo, true);
    EXPECT_EQ(popup->continueBtn->transform()->parent(), ui->RootCvs()) << "drawn over everything";
    ui->FocusItemUI(eRewardType::Undo, false);
    EXPECT_EQ(popup->continueBtn->transform()->parent(), own);

    ASSERT_TRUE(Press("LevelClear/continueBtn"));
    ASSERT_TRUE(RunUntil([&] { return !popup->IsShown() && !sm->IsLoading(); }));
    // A booster flying in the next level must not bring the closed screen's button over the board.
    ui->FocusItemUI(eRewardType::Undo, true);
    EXPECT_EQ(popup->continueBtn->transform()->parent(), own);
    ui->FocusItemUI(eRewardType::Undo, false);
    EXPECT_EQ(popup->continueBtn->transform()->parent(), own);
}

TEST_F(LevelClearFixture, ASecondOpeningStartsFromAnEmptyRow) {
    BuildAt(5);
    Open();
    ASSERT_TRUE(RunUntilReady());
    ASSERT_TRUE(Press("LevelClear/continueBtn"));
    ASSERT_TRUE(RunUntil([&] { return !popup->IsShown() && !sm->IsLoading(); }));
    Open();
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(popup->RewardItems().size(), 1u);
    // The active children are counted as well as the popup's own list, since an item left over
    // from the first opening could still be on the screen without being in that list.
    int items = 0;
    for (Transform* child : popup->rewardContent->children())
        if (child && child->gameObject()->activeSelf()) ++items;
    EXPECT_EQ(items, 1);
    // The first clear stored 6 and continue loaded it; clearing that stage stores 7.
    EXPECT_EQ(StoredStage(), 7);
}

} // namespace
