// The end of a daily bonus level: on a Sunday with the whole week played the weekly reward comes
// before the clear (otherwise the clear comes at once), its clock stands still, the boxes pay by
// their rules (the first one free, the others 10 coins, an open box never sold twice), leaving
// adds the box coins to the level's reward (even with no coin tiles collected) and the clear
// follows. The level's clock stops at the last pop and, run out, opens the fail screen with its
// reason.
#include "game/board/BoardFixture.h"
#include "game/board/LevelEndSteps.h"

#include "ingame/DailyLevelRewardPopup.h"
#include "levelend/LevelFailPopup.h"
#include "platform/Localization.h"

#include <algorithm>
#include <array>
#include <climits>

using namespace tn;
using namespace boardtest;

namespace {

// The Sunday of the fixture's week.
const DateTime kDailySunday = DateTime::FromParts(2026, 1, 11, 10, 0, 0);

class DailyRewardFixture : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        root.Write("Localization/en.json",
                   R"({"popup_fail_script_1":"No space left!","popup_fail_script_3":"Time's up!",)"
                   R"("daily_reward_hint":"The first box is free!","daily_reward_collect":"Collect","daily_reward_free":"Free"})");
        Localization::SetLanguage("en");
        InGameScene::Register();
    }

    // Today's daily level: one sub-stage of `tiles` tiles, with the week played as `played`.
    void StartDailyLevel(DateTime day, std::array<bool, 7> played, int tiles = 3) {
        Clock::Set(day);
        static const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
        WriteSubStage(fmt::format("StageData/DailyBonus/1/{}", names[static_cast<int>(day.dayOfWeek())]), 1,
                      Row(tiles, 1));
        WriteStages(1);
        BuildScene();
        ui->gameData.dailyBonusLevelPlayedDatas = played;
        sm->stageType = eStageType::DailyBonus;
        StartLevel();
        ASSERT_TRUE(gm->isTimerRunning);
    }
    bool Shown(const char* popup) const {
        const PopupScreen* p = ui->GetUI(popup);
        return p && p->IsShown();
    }
    DailyLevelRewardPopup* Reward() const { return ui->GetUI<DailyLevelRewardPopup>("DailyLevelReward"); }
    // The weekly reward open with its boxes in, on a Sunday with the whole week played.
    DailyLevelRewardPopup* OpenReward(int coins) {
        StartDailyLevel(kDailySunday, kDailyAllPlayed);
        ui->gameData.coin = coins;
        ClearBoardByKind();
        EXPECT_TRUE(Engine::RunUntil([this] { return Shown("DailyLevelReward"); }, 120));
        RunSeconds(1.2f);  // the fade, the boxes and the exit button
        return Reward();
    }
    Button* OpenButton(int box) const { return Reward()->boxUIs[static_cast<size_t>(box)]->openBoxBtn.Get(); }
    void Click(int box) {
        Reward()->OnClickBox(box);  // what the box's open button runs
        RunSeconds(0.5f);            // the reveal
    }

    static constexpr std::array<bool, 7> kDailyAllPlayed{true, true, true, true, true, true, true};
};

TEST_F(DailyRewardFixture, ASundayWithSixDaysPlayedGoesStraightToTheClear) {
    StartDailyLevel(kDailySunday, {true, true, false, true, true, true, true});
    ClearBoardByKind();
    ASSERT_TRUE(Engine::RunUntil([this] { return Shown("LevelClear"); }, 120));
    EXPECT_FALSE(Shown("DailyLevelReward"));
}

TEST_F(DailyRewardFixture, AWholeWeekOpensTheRewardBeforeTheClearAndItsCollectLeadsThere) {
    StartDailyLevel(kDailySunday, kDailyAllPlayed);
    ui->gameData.coin = 100;
    ui->gameData.dailyBonusLevelUsedCoinAmounts = {0, 0, 0, 0, 0, 0, 0};
    ClearBoardByKind();
    ASSERT_TRUE(Engine::RunUntil([this] { return Shown("DailyLevelReward"); }, 120));
    EXPECT_FALSE(Shown("LevelClear"));
    EXPECT_FALSE(gm->isTimerRunning) << "the clock waits while the boxes are chosen";
    const float clock = gm->timer;
    RunSeconds(2);
    EXPECT_EQ(gm->timer, clock);
    for (int box = 0; box < 3; ++box) {
        EXPECT_EQ(Reward()->boxUIs[static_cast<size_t>(box)]->btnText->text(), "Free") << "whichever is pressed first";
        EXPECT_EQ(Reward()->boxUIs[static_cast<size_t>(box)]->transform()->localScale().x, 1.0f) << "grown in";
    }

    // The free box (no coin tiles: 1 coin), then a paid one (11 to 30 for a week of few boosters).
    ASSERT_TRUE(levelend_steps::PressWhenReady(ui, "DailyLevelReward", "openBtn"));
    RunSeconds(0.5f);
    EXPECT_EQ(Reward()->boxUIs[0]->CoinRewardAmount(), 1);
    EXPECT_EQ(ui->gameData.coin, 100) << "the first box is free";
    Click(2);
    const int paid = Reward()->boxUIs[2]->CoinRewardAmount();
    EXPECT_GE(paid, 11);
    EXPECT_LE(paid, 30);
    EXPECT_EQ(ui->gameData.coin, 90);
    EXPECT_EQ(Reward()->collectedCoinByOpenBoxes, 1 + paid);
    EXPECT_EQ(sm->calculatedDailyLevelRewardPackageData.GetRewardAmount(eRewardType::Coin), 0) << "no coin tiles";

    ASSERT_TRUE(levelend_steps::PressWhenReady(ui, "DailyLevelReward", "exitBtn"));
    EXPECT_TRUE(Reward()->boxUIs[1]->isGranted) << "the last box opens for show";
    EXPECT_EQ(Reward()->collectedCoinByOpenBoxes, 1 + paid) << "and pays nothing";
    EXPECT_EQ(ui->gameData.coin, 90);
    EXPECT_EQ(sm->calculatedDailyLevelRewardPackageData.GetRewardAmount(eRewardType::Coin), 1 + paid)
        << "the box coins join the level's reward though it had no coin line";
    ASSERT_TRUE(Engine::RunUntil([this] { return Shown("LevelClear"); }, 400));
    EXPECT_FALSE(Shown("DailyLevelReward"));
}

TEST_F(DailyRewardFixture, BoxCoinsAddToTheCoinTilesOfTheLevel) {
    PackageData level(6);
    DailyLevelRewardPopup::AddCoinsToPackage(level, 20);
    EXPECT_EQ(level.GetRewardAmount(eRewardType::Coin), 26);
    EXPECT_EQ(level.items.size(), 1u) << "the same line";
    PackageData none = PackageData(0);
    none.items.clear();
    none.amounts.clear();
    none.counts.clear();
    DailyLevelRewardPopup::AddCoinsToPackage(none, 20);
    EXPECT_EQ(none.GetRewardAmount(eRewardType::Coin), 20) << "a line is made";
}

struct DailyBoxAmountCase {
    const char* name;
    int coinTiles;                       // Coin of the level's collected reward
    std::array<int32_t, 7> usedThisWeek;  // booster coins per weekday
    bool freeTaken;
    int lowest, highest;
};

TEST_F(DailyRewardFixture, BoxAmountsFollowTheLevelsCoinsAndTheWeeksBoosters) {
    const DailyBoxAmountCase cases[] = {
        {"free box, 6 coin-tile coins", 6, {}, false, 13, 18},
        {"free box, no coin tiles", 0, {}, false, 1, 1},
        {"paid box, boosters worth 250", 6, {100, 50, 0, 100, 0, 0, 0}, true, 75, 125},
        {"paid box, boosters worth 99", 6, {99, 0, 0, 0, 0, 0, 0}, true, 11, 30},
        {"paid box, a negative week", 6, {-40, 0, 0, 0, 0, 0, 0}, true, 11, 30},
        {"paid box, boosters worth 900 count as 500", 6, {900, 0, 0, 0, 0, 0, 0}, true, 150, 250},
    };
    StartDailyLevel(kDailySunday, kDailyAllPlayed);
    DailyLevelRewardPopup* popup = Reward();
    ASSERT_NE(popup, nullptr);
    for (const DailyBoxAmountCase& c : cases) {
        SCOPED_TRACE(c.name);
        sm->calculatedDailyLevelRewardPackageData = PackageData(c.coinTiles);
        ui->gameData.dailyBonusLevelUsedCoinAmounts = c.usedThisWeek;
        popup->isGrantedFreeReward = c.freeTaken;
        int low = INT_MAX, high = INT_MIN;
        for (int draw = 0; draw < 600; ++draw) {
            const int amount = popup->GetRandomBoxRewardCoinAmount();
            low = std::min(low, amount);
            high = std::max(high, amount);
        }
        EXPECT_EQ(low, c.lowest);
        EXPECT_EQ(high, c.highest);
    }
}

TEST_F(DailyRewardFixture, PaidBoxesNeedTenCoinsAndAnOpenBoxIsNeverSoldAgain) {
    DailyLevelRewardPopup* popup = OpenReward(9);
    ASSERT_NE(popup, nullptr);
    for (int box = 0; box < 3; ++box) EXPECT_TRUE(OpenButton(box)->IsInteractable()) << "the free box, whichever";
    Click(1);
    EXPECT_TRUE(popup->isGrantedFreeReward);
    EXPECT_EQ(popup->openedBoxCount, 1);
    EXPECT_FALSE(OpenButton(0)->IsInteractable()) << "9 coins cannot pay";
    EXPECT_FALSE(OpenButton(2)->IsInteractable());
    EXPECT_FALSE(levelend_steps::Press(ui, "DailyLevelReward", "openBtn"));

    Click(0);  // with 9 coins
    EXPECT_FALSE(popup->boxUIs[0]->isGranted);
    EXPECT_EQ(ui->gameData.coin, 9);
    EXPECT_EQ(popup->openedBoxCount, 1);

    // With coins again the open box still sells nothing; a closed one costs 10.
    ui->gameData.coin = 100;
    const int collected = popup->collectedCoinByOpenBoxes;
    Click(1);
    EXPECT_EQ(ui->gameData.coin, 100) << "box 1 is open already";
    EXPECT_EQ(popup->openedBoxCount, 1);
    EXPECT_EQ(popup->collectedCoinByOpenBoxes, collected);
    Click(2);
    EXPECT_EQ(ui->gameData.coin, 90);
    EXPECT_EQ(popup->openedBoxCount, 2);
    Click(2);
    EXPECT_EQ(ui->gameData.coin, 90) << "box 2 is open already";
    EXPECT_EQ(popup->openedBoxCount, 2);
    EXPECT_TRUE(OpenButton(0)->IsInteractable()) << "the one closed box can be bought";
}

// The open buttons say what a press costs: "Free" on every closed box until the free one is taken,
// then the price on the boxes still closed, with enough coins or not (pressable only then).
TEST_F(DailyRewardFixture, TheBoxesReadFreeUntilTheFreeOneIsTakenThenTheirPrice) {
    struct Case {
        const char* name;
        int coins;
        bool canPay;
    };
    for (const Case& c : {Case{"with coins", 100, true}, Case{"short of coins", 9, false}}) {
        SCOPED_TRACE(c.name);
        DailyLevelRewardPopup* popup = OpenReward(c.coins);
        ASSERT_NE(popup, nullptr);
        for (int box = 0; box < 3; ++box) {
            EXPECT_EQ(popup->boxUIs[static_cast<size_t>(box)]->btnText->text(), "Free") << box;
            EXPECT_TRUE(OpenButton(box)->IsInteractable()) << box;
        }
        Click(2);
        for (int box : {0, 1}) {
            EXPECT_EQ(popup->boxUIs[static_cast<size_t>(box)]->btnText->text(), "<size=58><sprite=0></size>10") << box;
            EXPECT_EQ(OpenButton(box)->IsInteractable(), c.canPay) << box;
        }
        tn::test::ResetWorld();
        BoardTest::SetUp();
        InGameScene::Register();
    }
}

struct DailyLeaveWaitCase {
    const char* name;
    int boxesOpened;
    float closedAfter;  // seconds from the collect press to the clear screen's opening
};

TEST_F(DailyRewardFixture, LeavingWaitsLessWhenEveryBoxWasOpened) {
    const DailyLeaveWaitCase cases[] = {
        {"all three opened", 3, 3.3f + 0.25f},
        {"one opened", 1, 4.0f + 0.25f},
        {"none opened", 0, 4.0f + 0.25f},
    };
    for (const DailyLeaveWaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        DailyLevelRewardPopup* popup = OpenReward(100);
        for (int box = 0; box < c.boxesOpened; ++box) Click(box);
        popup->Leave();
        int frames = 0;
        while (!Shown("LevelClear") && frames < 600) {
            Engine::Step();
            ++frames;
        }
        EXPECT_NEAR(frames, c.closedAfter * 60, 3);
        for (const Ref<RewardBoxUI>& box : popup->boxUIs) EXPECT_TRUE(box->isGranted) << "every box shows its coins";
        tn::test::ResetWorld();
        BoardTest::SetUp();
        InGameScene::Register();
    }
}

TEST_F(DailyRewardFixture, TheClockStopsWithTheLastPopSoTheClearCannotAlsoFail) {
    StartDailyLevel(DateTime::FromParts(2026, 1, 7, 10, 0, 0), {true, true, false, false, false, false, false});
    ClearBoardByKind();
    ASSERT_TRUE(Engine::RunUntil([this] { return gm->tileList.empty() && checker->gatheredTileList.empty(); }, 120));
    EXPECT_FALSE(gm->isTimerRunning);
    gm->timer = 0.2f;  // less than the wait before the clear
    ASSERT_TRUE(Engine::RunUntil([this] { return Shown("LevelClear"); }, 120));
    RunSeconds(1);
    EXPECT_FALSE(Shown("LevelFail")) << "a won level is not also lost on time";
    EXPECT_FALSE(gm->isGameOvered);
}

TEST_F(DailyRewardFixture, TheClockRunningOutOpensTheFailScreenWithTheTimeOverReason) {
    StartDailyLevel(DateTime::FromParts(2026, 1, 7, 10, 0, 0), {true, true, false, false, false, false, false}, 6);
    gm->timer = 0.5f;
    ASSERT_TRUE(Engine::RunUntil([this] { return Shown("LevelFail"); }, 120));
    EXPECT_TRUE(gm->isGameOvered);
    const auto* fail = ui->GetUI<LevelFailPopup>("LevelFail");
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->failDescText->text(), "Time's up!");
}

} // namespace
