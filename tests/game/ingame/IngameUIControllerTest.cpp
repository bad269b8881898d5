// The heads-up display: the bars wait off screen until a stage loads and slide in at every load,
// the progress line shows two segments per step between sub-stages and fills the step just made,
// timed levels count down as "mm:ss", and the pause button opens the pause popup only when the
// level is playable and nothing else is going on.
#include "game/ingame/HudFixture.h"

#include "common/eStageType.h"
#include "core/RectTransform.h"

using namespace tn;
using hudtest::HudTest;

namespace {

class IngameUIControllerTest : public HudTest {
protected:
    float TopY() const { return hud->topUI->anchoredPosition().y; }
    float BottomY() const { return hud->bottomUI->anchoredPosition().y; }

    std::vector<bool> Shown(const std::vector<Ref<Image>>& images) const {
        std::vector<bool> out;
        for (const auto& i : images) out.push_back(i->gameObject()->activeInHierarchy());
        return out;
    }
    std::vector<float> Fills() const {
        std::vector<float> out;
        for (const auto& i : hud->fillImages) out.push_back(i->fillAmount());
        return out;
    }
    // Takes the board of the current sub-stage and waits for the next one to be playable.
    void NextSubStage() {
        ClearBoardByKind();
        ASSERT_TRUE(Engine::RunUntil([this] { return sm->IsLoading(); }, 120));
        ASSERT_TRUE(RunUntilPlayable());
    }
};

} // namespace

TEST_F(IngameUIControllerTest, TheBarsWaitOffScreenAndSlideInAtEveryStageLoad) {
    WriteStage(1, {Row(3, 1), Row(3, 1)});
    BuildHud();
    const float topHeight = hud->topUI->size().y, bottomHeight = hud->bottomUI->size().y;
    ASSERT_GT(topHeight, 0);
    EXPECT_FLOAT_EQ(TopY(), hud->topUIEnabledPos.y + 3 * topHeight) << "hidden above the screen";
    EXPECT_FLOAT_EQ(BottomY(), hud->bottomUIEnabledPos.y - 3 * bottomHeight) << "hidden below it";
    EXPECT_FLOAT_EQ(hud->topUIDisabledPos.y, TopY());

    sm->LoadStage(false, nullptr);
    Engine::RunFrames(37);  // 0.6 s and a frame
    EXPECT_FLOAT_EQ(TopY(), hud->topUIEnabledPos.y);
    EXPECT_FLOAT_EQ(BottomY(), hud->bottomUIEnabledPos.y);
    EXPECT_EQ(hud->UIAnimationPlayedCount, 1);
    ASSERT_TRUE(RunUntilPlayable());

    // The next sub-stage: out first (0.4 s), a pause, then in again.
    ClearBoardByKind();
    ASSERT_TRUE(Engine::RunUntil([this] { return hud->UIAnimationPlayedCount == 2; }, 200));
    Engine::RunFrames(25);
    EXPECT_NEAR(TopY(), hud->topUIDisabledPos.y, 1.0f);
    EXPECT_NEAR(BottomY(), hud->bottomUIDisabledPos.y, 1.0f);
    Engine::RunFrames(45);
    EXPECT_FLOAT_EQ(TopY(), hud->topUIEnabledPos.y);
    EXPECT_FLOAT_EQ(BottomY(), hud->bottomUIEnabledPos.y);
    // Then the line's two segments fill, half a second each.
    EXPECT_TRUE(hud->IsAnimating());
    EXPECT_TRUE(Engine::RunUntil([this] { return !hud->IsAnimating(); }, 62));
}

TEST_F(IngameUIControllerTest, TheProgressLineShowsTwoSegmentsPerStepAndFillsTheStepJustMade) {
    WriteStage(1, {Row(3, 1), Row(3, 1), Row(3, 1)});
    WriteStage(2, {Row(3, 1), Row(3, 1)});
    WriteStage(3, {Row(3, 1)});
    BuildHud();
    ASSERT_EQ(hud->bgImages.size(), 4u);
    ASSERT_EQ(hud->fillImages.size(), 4u);
    StartLevel();
    Engine::RunFrames(120);
    EXPECT_EQ(Shown(hud->bgImages), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(Shown(hud->fillImages), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(Fills(), (std::vector<float>{0, 0, 0, 0}));

    NextSubStage();  // sub-stage 2
    ASSERT_TRUE(Engine::RunUntil([this] { return !hud->IsAnimating(); }, 200));
    EXPECT_EQ(Fills(), (std::vector<float>{1, 1, 0, 0}));
    NextSubStage();  // sub-stage 3
    // The first segment fills, then the second.
    ASSERT_TRUE(Engine::RunUntil([this] { return hud->fillImages[2]->fillAmount() > 0; }, 200));
    EXPECT_EQ(hud->fillImages[3]->fillAmount(), 0);
    ASSERT_TRUE(Engine::RunUntil([this] { return !hud->IsAnimating(); }, 200));
    EXPECT_EQ(Fills(), (std::vector<float>{1, 1, 1, 1}));

    // The next level of two sub-stages lays the line out again, empty; one of one shows none.
    sm->ForceSetStageIndex(2);
    sm->subStageIndex = 1;
    sm->LoadStage(false, nullptr);
    ASSERT_TRUE(RunUntilPlayable());
    EXPECT_EQ(Shown(hud->bgImages), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(Fills()[0], 0);
    EXPECT_EQ(Fills()[1], 0);
    sm->ForceSetStageIndex(3);
    sm->subStageIndex = 1;
    sm->LoadStage(false, nullptr);
    ASSERT_TRUE(RunUntilPlayable());
    EXPECT_EQ(Shown(hud->bgImages), (std::vector<bool>{false, false, false, false}));
}

TEST_F(IngameUIControllerTest, TheCountdownReadsMinutesAndSecondsAndShowsOnlyInTimedLevels) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {{65, "01:05"}, {0, "00:00"}, {59.9f, "00:59"}, {600, "10:00"}, {-3, "00:00"}};
    for (const Case& c : cases) EXPECT_EQ(IngameUIController::FormatTimer(c.seconds), c.text) << c.seconds;

    WriteStages(1);
    BuildHud();
    StartLevel();
    EXPECT_FALSE(hud->levelUI->activeSelf()) << "a normal level has no clock";
    sm->stageType = eStageType::DailyBonus;
    hud->SetUIByStageType();
    EXPECT_TRUE(hud->levelUI->activeSelf());
    gm->timer = 65;
    Engine::Step();
    EXPECT_EQ(hud->timerText->text(), "01:05");
    // Once the level is over the clock stays where it stopped.
    gm->isGameOvered = true;
    gm->timer = 3;
    Engine::Step();
    EXPECT_EQ(hud->timerText->text(), "01:05");
}

TEST_F(IngameUIControllerTest, ThePauseButtonOpensThePausePopupOnlyWhenNothingElseIsGoingOn) {
    struct Case {
        const char* why;
        std::function<void()> arrange;
        bool opens;
    };
    const Case cases[] = {
        {"playable", [] {}, true},
        {"while the board builds", [this] { sm->LoadStage(false, nullptr); }, false},
        {"while shuffling", [this] { ASSERT_TRUE(checker->Shuffle()); }, false},
        {"with a popup open",
         [this] {
             ui->GetUI("Shop")->ScreenOn(true, 0.25f);
             Engine::RunFrames(20);
         },
         false},
        {"during the level-end message", [this] { ui->OpenLevelFailPopup(eFailCase::TimeOver); },
         false},
        {"once the level is over", [this] { gm->isGameOvered = true; }, false},
    };
    WriteStages(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        BuildHud();
        StartLevel();
        c.arrange();
        sounds.clear();
        const int before = Util::PopupCount();
        EXPECT_EQ(hud->OnClickOption(), c.opens);
        Engine::RunFrames(20);
        EXPECT_EQ(pause->IsShown(), c.opens);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Button"), c.opens ? 1 : 0);
        EXPECT_EQ(Util::PopupCount(), before + (c.opens ? 1 : 0));
        Engine::Shutdown();
        Util::SetPopupCount(0);
        Time::SetTimeScale(1);
    }
}

TEST_F(IngameUIControllerTest, TheButtonAndTheBackKeyBothPause) {
    WriteStages(1);
    BuildHud();
    StartLevel();
    ASSERT_NE(hud->optionBtn.Get(), nullptr);
    EXPECT_TRUE(Click(hud->optionBtn.Get()));
    Engine::RunFrames(20);
    EXPECT_EQ(ui->OpenPopupNames(), (std::vector<std::string>{"Interruption"}));
    pause->OnClickContinue();
    Engine::RunFrames(20);
    ASSERT_FALSE(pause->IsShown());

    Input::QueueKey(KeyCode::Back);
    Engine::RunFrames(20);
    EXPECT_EQ(ui->OpenPopupNames(), (std::vector<std::string>{"Interruption"}));
    // A second back key while it shows opens nothing more.
    Input::QueueKey(KeyCode::Back);
    Engine::RunFrames(20);
    EXPECT_EQ(Util::PopupCount(), 1);
}
