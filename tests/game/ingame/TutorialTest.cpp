// The lessons of stages 1, 4 and 14 on the shipped stage files: a tap where the finger points takes
// the tile there and moves the lesson on; a tap with no free tile under it changes nothing; the
// last step fades the overlay and releases play, and a replay shows the lesson again.
#include "game/board/BoardFixture.h"

#include "TestPaths.h"
#include "ingame/Tutorial.h"
#include "ui/CanvasGroup.h"

using namespace tn;
using namespace boardtest;

namespace {

class TutorialTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // The shipped stages, sprites and texts.
        Resources::SetRoot(TN_DEFAULT_ASSETS_DIR);
        Util::ForgetStageCounts();
        BuildScene();
        tut = Tutorial::Self.Get();
        ASSERT_NE(tut, nullptr);
        Uplink<IStageTutorial>::Plug(tut, tut);
    }

    // Loads a stage and steps until its lesson shows the finger over a fully faded-in overlay.
    bool StartLesson(int stage) {
        sm->SetStageIndex(stage);
        sm->LoadStage(false, nullptr);
        return Engine::RunUntil([this] { return !sm->IsLoading() && tut->fingerAnimObj->activeSelf() &&
                                                tut->cvsGroup->alpha() >= 1.0f; },
                                2000);
    }
    Vector2 Finger() const {
        const Vector3 p = tut->fingerAnimObj->transform()->position();
        return {p.x, p.y};
    }
    void TapScreen(Vector2 screen) {
        Input::QueueTap(screen);
        Engine::RunFrames(2);
    }
    static int ActiveCount(const std::vector<Ref<GameObject>>& panels) {
        int n = 0;
        for (const auto& p : panels) n += p->activeSelf();
        return n;
    }
    size_t Tray() const { return checker->gatheredTileList.size(); }

    Tutorial* tut = nullptr;
};

struct Lesson {
    int stage;
    const char* key;  // speech box text, or none
    std::vector<size_t> trayAfterTap;
    std::vector<Ref<GameObject>> Tutorial::*panels;
};

const std::vector<Lesson> kLessons{
    {1, nullptr, {1, 2, 3}, &Tutorial::panels_Basic},
    {4, "popup_tutorial_chain", {2, 4}, &Tutorial::panels_Chained},  // each tap takes a chained pair
    {14, "popup_tutorial_lock", {1}, &Tutorial::panels_Locked},
};

} // namespace

TEST_F(TutorialTest, EveryLessonEndsWhenEachTapLandsWhereTheFingerPoints) {
    for (const Lesson& c : kLessons) {
        SCOPED_TRACE(c.stage);
        ASSERT_TRUE(StartLesson(c.stage));
        const auto& panels = tut->*c.panels;
        EXPECT_TRUE(ui->IsAnyActing()) << "only the lesson's buttons act";
        for (size_t step = 0; step < c.trayAfterTap.size(); ++step) {
            SCOPED_TRACE(step);
            EXPECT_TRUE(panels[step]->activeSelf());
            EXPECT_EQ(ActiveCount(panels), 1);
            TapScreen(Finger());
            EXPECT_EQ(Tray(), c.trayAfterTap[step]) << "the tap took the tile under the finger";
        }
        EXPECT_FALSE(tut->fingerAnimObj->activeSelf());
        EXPECT_TRUE(ui->IsAnyActing()) << "busy until the overlay has faded";
        RunSeconds(Tutorial::kScreenOffTime + 0.05f);
        EXPECT_FALSE(ui->IsAnyActing()) << "play is released";
        EXPECT_EQ(ActiveCount(panels), 0);
        EXPECT_FALSE(tut->cvsGroup->blocksRaycasts);
        // Free play now: a tap on a free tile takes it through the board's own touch.
        const size_t before = Tray();
        TileBase* free = nullptr;
        for (TileBase* t : gm->tileList)
            if (t->IsTouchable() && t->tileData->eChar == eCharacteristic::None) free = t;
        ASSERT_NE(free, nullptr);
        Tap(free);
        EXPECT_EQ(Tray(), before + 1);
        RunSeconds(2);
    }
}

TEST_F(TutorialTest, ATapWithNoFreeTileUnderItKeepsTheStep) {
    ASSERT_TRUE(StartLesson(1));
    // The marked tile has already left the board: the button is hit, the board has nothing to give.
    Input::QueuePointerMove(Finger());
    Engine::Step();
    TileBase* marked = gm->GetFrontTile();
    ASSERT_NE(marked, nullptr);
    gm->TakeTile(marked);
    ASSERT_EQ(Tray(), 1u);
    TapScreen(Finger());
    EXPECT_EQ(Tray(), 1u);
    EXPECT_TRUE(tut->panels_Basic[0]->activeSelf()) << "the step stays";
    EXPECT_FALSE(tut->panels_Basic[1]->activeSelf());
    // A tap on the dimmed screen away from the buttons takes nothing either, not even a free tile.
    TileBase* other = TileAt(0, 0, 3);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->IsTouchable());
    Tap(other);
    EXPECT_EQ(Tray(), 1u);
    EXPECT_TRUE(ui->IsAnyActing());
    EXPECT_TRUE(tut->fingerAnimObj->activeSelf());
}

TEST_F(TutorialTest, SpeechBoxTypesTheLessonTextOut) {
    for (const Lesson& c : kLessons) {
        if (!c.key) continue;
        SCOPED_TRACE(c.stage);
        ASSERT_TRUE(StartLesson(c.stage));
        const std::string want = Util::GetText_Localized(c.key);
        ASSERT_FALSE(want.empty());
        Engine::RunUntil([this] { return !tut->descText->text().empty(); }, 120);
        EXPECT_EQ(tut->descText->text(), want);
        const int count = tut->descText->GetCharacterCount();
        EXPECT_LT(tut->descText->GetVisibleCharacters(), count) << "still typing";
        RunSeconds(static_cast<float>(count) * Tutorial::kTypeTimePerChar + 0.1f);
        EXPECT_EQ(tut->descText->GetVisibleCharacters(), count);
        EXPECT_NEAR(tut->descImgTrm->localScale().x, 1.0f, 1e-4f);
        while (ui->IsAnyActing() && tut->fingerAnimObj->activeSelf()) TapScreen(Finger());
        RunSeconds(1);
        EXPECT_FALSE(ui->IsAnyActing());
    }
}

TEST_F(TutorialTest, ReplayingStageOneShowsTheLessonAgain) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(StartLesson(1));
        EXPECT_TRUE(tut->panelObj_Basic->activeSelf());
        EXPECT_TRUE(tut->panels_Basic[0]->activeSelf());
        EXPECT_EQ(tut->descImgTrm->localScale().x, 0.0f) << "the basic lesson has no speech box";
        for (int tap = 0; tap < 3; ++tap) TapScreen(Finger());
        RunSeconds(0.5f);
        EXPECT_FALSE(ui->IsAnyActing());
        EXPECT_EQ(ActiveCount(tut->panels_Basic), 0);
    }
}

TEST_F(TutorialTest, OtherStagesAndTypesStartNoLesson) {
    for (int stage : {2, 3, 5, 13, 15}) {
        SCOPED_TRACE(stage);
        sm->SetStageIndex(stage);
        sm->LoadStage(false, nullptr);
        ASSERT_TRUE(RunUntilPlayable());
        EXPECT_FALSE(tut->fingerAnimObj->activeSelf());
        EXPECT_FALSE(tut->panelObj_Basic->activeSelf());
    }
}

// A stage 1 board whose tiles do not lie under the lesson's buttons (a stage file other than the
// one the overlay was laid out for) starts free play with a log line instead of a lesson that
// could never end.
TEST_F(TutorialTest, ALessonThatDoesNotFitItsBoardStartsFreePlay) {
    WriteStage(1, {{Tile(-3, 3, 0, eTile::Tile_01), Tile(-2, 3, 0, eTile::Tile_01), Tile(-1, 3, 0, eTile::Tile_01)}});
    Resources::AddOverlay(stages.Path());
    Util::ForgetStageCounts();
    sm->SetStageIndex(1);
    sm->LoadStage(false, nullptr);
    ASSERT_TRUE(RunUntilPlayable());
    EXPECT_FALSE(tut->fingerAnimObj->activeSelf());
    EXPECT_FALSE(tut->panelObj_Basic->activeSelf());
    EXPECT_TRUE(LogMentions(log, "lesson of stage 1"));
    Tap(TileAt(0, -3, 3));
    EXPECT_EQ(Tray(), 1u);
}

// Only the step the finger is on acts: a tile marked for a later step is free from the start, yet a
// tap on it takes nothing and the lesson stays where it is.
TEST_F(TutorialTest, ALaterStepsTileTakesNothingWhileAnEarlierStepWaits) {
    struct Case {
        int stage;
        std::vector<Ref<Button>> Tutorial::*buttons;
        size_t later;
        std::vector<Ref<GameObject>> Tutorial::*panels;
    };
    const std::vector<Case> cases{
        {1, &Tutorial::tileBtns_Basic, 1, &Tutorial::panels_Basic},
        {1, &Tutorial::tileBtns_Basic, 2, &Tutorial::panels_Basic},  // would end the lesson at once
        {4, &Tutorial::tileBtns_Chained, 1, &Tutorial::panels_Chained},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stage << " button " << c.later);
        ASSERT_TRUE(StartLesson(c.stage));
        const size_t tray = Tray();
        const Vector3 later = (tut->*c.buttons)[c.later]->transform()->position();
        TapScreen({later.x, later.y});
        EXPECT_EQ(Tray(), tray);
        EXPECT_TRUE(((tut->*c.panels)[0])->activeSelf());
        EXPECT_TRUE(tut->fingerAnimObj->activeSelf());
        // The lesson still ends the ordinary way.
        while (tut->fingerAnimObj->activeSelf()) TapScreen(Finger());
        RunSeconds(Tutorial::kScreenOffTime + 0.05f);
        EXPECT_FALSE(ui->IsAnyActing());
        RunSeconds(2);
    }
}
