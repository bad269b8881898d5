// The level scene's flow around the board: a cleared level opens the clear screen, whose continue
// loads the next stage; a full tray opens the fail screen once, and giving up there and retrying
// starts the level again; the camera keeps the board's width on narrow screens; the heads-up
// labels follow the stage.
#include "game/board/BoardFixture.h"
#include "game/board/LevelEndSteps.h"

#include "core/SceneManager.h"
#include "common/PrefKeys.h"

using namespace tn;
using namespace boardtest;

namespace {

class LevelFlowTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        InGameScene::Register();  // the level-end screens among the scene's popups
    }
    // A name the scene does not have reads as not shown, so waiting for it runs out of frames
    // instead of crashing.
    bool Shown(const char* popup) const {
        const PopupScreen* p = ui->GetUI(popup);
        return p && p->IsShown();
    }
    // Steps before it tests, so the count starts at 1 even when the condition already holds. It
    // returns -1 when the frames run out, which is why callers check for a result above 0.
    int FramesUntil(const std::function<bool()>& pred, int maxFrames) {
        for (int f = 1; f <= maxFrames; ++f) {
            Engine::Step();
            if (pred()) return f;
        }
        return -1;
    }
};

} // namespace

TEST_F(LevelFlowTest, AClearedLevelAdvancesTheStageAndLoadsTheNext) {
    WriteStage(1, {Row(3, 1), Row(3, 1)});
    WriteStage(2, {Row(6, 2)});
    BuildScene();
    StartLevel();
    EXPECT_EQ(ui->stageText->text(), "Level 1   1/2");
    ClearBoardByKind();
    ASSERT_TRUE(Engine::RunUntil([this] { return sm->IsLoading(); }, 120));
    ASSERT_TRUE(RunUntilPlayable());
    EXPECT_EQ(ui->stageText->text(), "Level 1   2/2");
    ClearBoardByKind();

    // The wait stops on the very frame the second event is logged, so the next count starts there:
    // 0.5 s at 60 frames a second gives the expected 30.
    ASSERT_GT(FramesUntil([this] { return events.Count(events.analytics, "LevelClear") == 2; }, 120), 0);
    const LoggedEvent* clear = events.Last("LevelClear");
    EXPECT_EQ(clear->params.at("Clear_Level"), "1");
    EXPECT_EQ(clear->params.at("Clear_Type"), "OneTryClear");
    const int frames = FramesUntil([this] { return Shown("LevelClear"); }, 120);
    EXPECT_NEAR(frames, 30, 1) << "the clear screen opens 0.5 s after the last pop";
    EXPECT_EQ(Util::PopupCount(), 1) << "it holds the board like a popup";
    EXPECT_FALSE(ui->IsAnyActing());
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::StageIndex), 2) << "the stage advances as the screen opens";
    RunSeconds(10);
    EXPECT_TRUE(Shown("LevelClear")) << "nothing moves on by itself";
    EXPECT_FALSE(sm->IsLoading());

    ASSERT_TRUE(levelend_steps::ContinueAfterClear(ui));
    ASSERT_TRUE(Engine::RunUntil([this] { return sm->IsLoading(); }, 120));
    // Still 2: the number went up when the clear screen opened, and continuing must not raise it a
    // second time.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::StageIndex), 2);
    EXPECT_EQ(sm->StageIndex(), 2);
    EXPECT_EQ(gm->playType, PlayType::ContinueStart);
    EXPECT_EQ(gm->clearType, ClearType::ContinueClear);
    ASSERT_TRUE(RunUntilPlayable());
    EXPECT_EQ(Util::PopupCount(), 0);
    EXPECT_EQ(ui->gameData.heartCount, 5) << "going on after a clear costs no life";
    // Six tiles tell stage 2 apart from either sub-stage of stage 1, which have three each.
    EXPECT_EQ(gm->tileList.size(), 6u);
    EXPECT_EQ(ui->stageText->text(), "Level 2");

    // The last stage advances the stored number past the end; replays then advance nothing.
    ClearBoardByKind();
    ASSERT_TRUE(levelend_steps::ContinueAfterClear(ui));
    ASSERT_TRUE(Engine::RunUntil([this] { return sm->IsLoading(); }, 300));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::StageIndex), 3);
    ASSERT_TRUE(RunUntilPlayable());
    // The stored number is 3 but only two stages were written, so from here the loaded stage and
    // the stored number differ.
    EXPECT_EQ(sm->loadedStageNumber(), 1) << "a replay";
    for (int sub = 0; sub < 2; ++sub) {
        ClearBoardByKind();
        // Only the last sub-stage opens the clear screen. After the first one the next board loads
        // by itself, so there is nothing to continue from.
        if (sub == 1) {
            ASSERT_TRUE(levelend_steps::ContinueAfterClear(ui));
        }
        ASSERT_TRUE(Engine::RunUntil([this] { return sm->IsLoading(); }, 300));
        ASSERT_TRUE(RunUntilPlayable());
    }
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::StageIndex), 3);
}

TEST_F(LevelFlowTest, AFullTrayEndsTheLevelOnceAndARetryStartsItAgainFromItsFirstSubStage) {
    // The second sub-stage has 21 tiles in seven kinds, three of each. One tile of each kind fills
    // the seven places of the tray without making a match.
    WriteStage(1, {Row(3, 1), Row(21, 7)});
    PlayerPrefs::SetInt(PrefKeys::StageIndex, 1);  // the failed level is reported from the stored entry
    BuildScene();
    StartLevel();
    ClearBoardByKind();
    ASSERT_TRUE(Engine::RunUntil([this] { return sm->IsLoading(); }, 120));
    ASSERT_TRUE(RunUntilPlayable());
    ASSERT_EQ(sm->subStageIndex, 2);

    std::map<eTile, TileBase*> oneOfEach;
    // try_emplace keeps the first tile found of each kind. Picking the tiles beforehand also means
    // the loop below does not walk tileList while TakeTile changes it.
    for (TileBase* t : gm->tileList) oneOfEach.try_emplace(t->tileData->eType, t);
    ASSERT_EQ(oneOfEach.size(), 7u);
    int taken = 0;
    for (auto& [kind, tile] : oneOfEach) {
        gm->TakeTile(tile);
        // No frame runs between the takes, so the level must end as the seventh tile is taken, not
        // when it lands. The increment sits inside the check, which evaluates it once: false for
        // tiles 1 to 6, true for 7.
        EXPECT_EQ(gm->isGameOvered, ++taken == 7) << "after tile " << taken;
    }
    // Fourteen tiles are still on the board; tapping one goes by way of touch, which has to be
    // refused now.
    Tap(gm->tileList.front());
    EXPECT_EQ(checker->gatheredTileList.size(), 7u) << "no touches once the level is over";

    ASSERT_TRUE(Engine::RunUntil([this] { return Shown("LevelFail"); }, 120));
    RunSeconds(0.5f);  // every tile has landed by now
    EXPECT_EQ(ui->OpenPopupNames(), std::vector<std::string>{"LevelFail"}) << "one fail screen";
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::FailCount), 1);
    ASSERT_EQ(events.Count(events.analytics, "LevelFailed"), 1) << "once, however many tiles land";
    EXPECT_EQ(events.Last("LevelFailed")->params.at("Failed_Count"), "1");
    EXPECT_EQ(events.Last("LevelFailed")->params.at("Failed_Level"), "1");

    RunSeconds(10);
    EXPECT_TRUE(Shown("LevelFail")) << "nothing moves on by itself";
    EXPECT_EQ(sm->subStageIndex, 2);

    ASSERT_TRUE(levelend_steps::RetryAfterLoss(ui));
    ASSERT_TRUE(Engine::RunUntil([this] { return sm->IsLoading(); }, 120));
    ASSERT_TRUE(RunUntilPlayable());
    EXPECT_EQ(sm->subStageIndex, 1) << "the retry starts from the first sub-stage";
    EXPECT_EQ(ui->gameData.heartCount, 4) << "a retry spends a life";
    // Three tiles is the first sub-stage's board; the one that was lost had 21.
    EXPECT_EQ(gm->tileList.size(), 3u);
    EXPECT_TRUE(checker->gatheredTileList.empty());
    EXPECT_FALSE(gm->isGameOvered);
    EXPECT_EQ(gm->playType, PlayType::FailedRetry);
    EXPECT_EQ(gm->clearType, ClearType::RetryClear);
    EXPECT_EQ(Util::PopupCount(), 0);
    // The retry neither clears the fail count nor adds to it.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::FailCount), 1);
}

TEST_F(LevelFlowTest, NarrowScreensZoomTheBoardOutToKeepItsWidth) {
    WriteStages(1);
    struct Case {
        int w, h;
        float ortho;
    };
    // The size is 8 at 540x960, a width to height ratio of 0.5625. At 450x1000 the ratio is 0.45,
    // so keeping the width takes 8 * 0.5625 / 0.45 = 10. The wider 600x800 stays at 8, and
    // 1080x1920 has the same shape as the first case.
    const Case cases[] = {{540, 960, 8.0f}, {450, 1000, 10.0f}, {600, 800, 8.0f}, {1080, 1920, 8.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        // The size is set before the scene is built, and the engine is shut down after each case,
        // so each camera is fitted to its own window from the start.
        Screen::SetSize(c.w, c.h);
        BuildScene();
        EXPECT_NEAR(Camera::main()->orthographicSize, c.ortho, 1e-4f);
        Engine::Shutdown();
    }
}

TEST_F(LevelFlowTest, TheSceneStartsTheStoredStageByItselfOnItsFirstFrame) {
    WriteStages(3);
    PlayerPrefs::SetInt(PrefKeys::StageIndex, 3);
    InGameScene::Register();
    ASSERT_TRUE(SceneManager::LoadSceneNow(InGameScene::NAME));
    ui = InGameUIManager::Instance();
    ASSERT_NE(ui, nullptr);
    // Loading the scene only creates the manager; its setup and the stage load wait for the first
    // step, which is why these checks stand on both sides of it.
    EXPECT_FALSE(ui->isInitialized());
    Engine::Step();
    EXPECT_TRUE(ui->isInitialized());
    sm = StageManager::Instance();
    EXPECT_TRUE(sm->IsLoading());
    EXPECT_EQ(sm->loadedStageNumber(), 3);
    EXPECT_EQ(events.Count(events.analytics, "PlayerFunnel"), 1);
    EXPECT_EQ(sounds.front(), "SpreadTile");
}

TEST_F(LevelFlowTest, AnUndoneTileBackOnItsSpotRejoinsTheBoard) {
    // Two kinds with three tiles each. The test takes one of each kind, so nothing matches and
    // both stay in the tray.
    WriteStage(1, {{Tile(-3, -3, 0, eTile::Tile_01), Tile(-2, -3, 0, eTile::Tile_02), Tile(0, 0, 0, eTile::Tile_02),
                    Tile(1, 0, 0, eTile::Tile_01), Tile(2, 0, 0, eTile::Tile_01), Tile(3, 0, 0, eTile::Tile_02)}});
    BuildScene();
    StartLevel();
    TileBase* first = TileAt(0, -3, -3);
    TileBase* second = TileAt(0, -2, -3);
    gm->TakeTile(first);
    gm->TakeTile(second);
    RunSeconds(0.6f);

    // What the Undo booster does before the flight back.
    std::erase(checker->gatheredTileList, first);
    std::erase(checker->tileListDic[first->tileData->eType], first);
    gm->tileList.push_back(first);
    first->SetMove({-3, -3, 0}, eDest::Undo, false);
    ui->SetIsAnyActing(true, "LevelFlowTest");
    ASSERT_TRUE(Engine::RunUntil([first] { return !first->isMoving; }, 60));
    EXPECT_FALSE(ui->IsAnyActing()) << "the landing ends the booster's busy time";
    EXPECT_TRUE(first->collider()->enabled());
    // With the first tile gone the second is alone in the tray, so its target is the leftmost
    // place, x = -3. This checks where it is heading, not where it is drawn.
    EXPECT_FLOAT_EQ(second->targetPos().x, -3.0f) << "the tray closed the gap";
    // Touchability is read two frames after the landing rather than on the landing frame itself.
    Engine::RunFrames(2);
    EXPECT_TRUE(first->IsTouchable());
    Tap(first);
    EXPECT_EQ(checker->gatheredTileList.size(), 2u) << "it can be taken again";
}
