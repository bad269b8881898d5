// Touches on the board: the highest tile in front under the finger is taken; locked or chained
// tiles in front shield what lies below; touches are ignored while busy, while a popup is open,
// after the level is over, when the tray says so or over the interface; the clock of timed levels.
#include "game/board/BoardFixture.h"
#include "game/board/LevelEndSteps.h"

#include "ui/Canvas.h"
#include "ui/Image.h"

using namespace tn;
using namespace boardtest;

namespace {

constexpr eTile kA = eTile::Tile_01, kB = eTile::Tile_02;

class BoardInputTest : public BoardTest {};

} // namespace

TEST_F(BoardInputTest, ATapTakesTheHighestTileInFrontUnderIt) {
    WriteStage(1, {InTriples({Tile(0, 0, 0, kA), Tile(0.5f, 0.5f, 1, kB), Tile(-3, -3, 0, kA)})});
    BuildScene();
    StartLevel();
    const Vector2 both{0.3f, 0.3f};  // inside both tiles
    // Of the hit tiles flagged in front, the one on the highest layer comes first.
    Input::QueuePointerMove(ScreenOf(both));
    Engine::Step();
    TileAt(0, 0, 0)->SetIsTouchable(true);
    EXPECT_EQ(gm->GetFrontTile(), TileAt(1, 0.5f, 0.5f));
    Engine::RunFrames(2);
    TapWorld(both);
    ASSERT_EQ(checker->gatheredTileList.size(), 1u);
    EXPECT_EQ(checker->gatheredTileList[0], TileAt(1, 0.5f, 0.5f));
    EXPECT_EQ(sounds.back(), "Button");
    Engine::RunFrames(2);
    TapWorld(both);
    ASSERT_EQ(checker->gatheredTileList.size(), 2u) << "the tile below is free now";
    EXPECT_EQ(gm->tileList.size(), 1u + 3u) << "the other A, and the three that make up the triples";
    TapWorld({2.5f, 2.5f});
    EXPECT_EQ(checker->gatheredTileList.size(), 2u) << "a tap on no tile takes nothing";
}

TEST_F(BoardInputTest, ALockedOrChainedTileInFrontShieldsTheTileBelow) {
    TileData chained = Tile(3, 0.5f, 1, kB, eCharacteristic::Chained);
    chained.pairKey = TileKey(1, {3, 3.5f});
    TileData partner = Tile(3, 3.5f, 1, kB, eCharacteristic::Chained);
    partner.pairKey = TileKey(1, {3, 0.5f});
    TileData top = Tile(3, 4, 2, kA);  // covers the partner, and would open the lock
    top.relatedTileKeyList = {TileKey(1, {0.5f, 0.5f})};
    WriteStage(1, {{Tile(0, 0, 0, kA), Tile(0.5f, 0.5f, 1, kB, eCharacteristic::Locked), Tile(3, 0, 0, kA), chained,
                    partner, top}});
    BuildScene();
    StartLevel();
    TapWorld({0.3f, 0.3f});
    EXPECT_TRUE(checker->gatheredTileList.empty()) << "the locked tile on top takes the touch";
    TapWorld({3, 0.2f});
    EXPECT_TRUE(checker->gatheredTileList.empty()) << "so does a chained tile whose partner is covered";
    EXPECT_EQ(gm->tileList.size(), 6u);
}

TEST_F(BoardInputTest, TouchesAreIgnoredWhileAnyGateIsClosed) {
    WriteStage(1, {{Tile(-3, -3, 0, kA), Tile(-3, 0, 0, kA), Tile(-3, 3, 0, kA)}});
    BuildScene();
    StartLevel();
    // A full-screen interface element that catches the pointer.
    GameObject* blocker = GameObject::CreateUI("Blocker", ui->RootCvs());
    blocker->rectTransform()->Stretch();
    blocker->AddComponent<Image>();
    blocker->SetActive(false);

    struct Gate {
        const char* name;
        std::function<void(bool)> set;
    };
    const Gate gates[] = {
        {"busy", [this](bool on) { ui->SetIsAnyActing(on, "BoardInputTest"); }},
        {"a popup is open", [](bool on) { Util::SetPopupCount(on ? 1 : 0); }},
        {"the level is over", [this](bool on) { gm->isGameOvered = on; }},
        {"the tray is full", [this](bool on) { gm->IsAreaFull = [on] { return on; }; }},
        {"over the interface", [blocker](bool on) { blocker->SetActive(on); }},
    };
    TileBase* tile = TileAt(0, -3, -3);
    for (const Gate& g : gates) {
        SCOPED_TRACE(g.name);
        g.set(true);
        Engine::Step();
        Tap(tile);
        EXPECT_TRUE(checker->gatheredTileList.empty());
        g.set(false);
    }
    Engine::Step();
    Tap(tile);
    EXPECT_EQ(checker->gatheredTileList.size(), 1u) << "with every gate open the same tap takes it";
}

TEST_F(BoardInputTest, ATimedLevelHas65SecondsForAllItsSubStages) {
    const std::string folder = "StageData/DailyBonus/1/Wednesday";
    WriteSubStage(folder, 1, Row(3, 1));
    WriteSubStage(folder, 2, Row(6, 2));
    WriteStages(1);
    InGameScene::Register();  // the level-end screens among the scene's popups
    BuildScene();
    sm->stageType = eStageType::DailyBonus;
    StartLevel();
    EXPECT_TRUE(gm->isTimerRunning);
    EXPECT_FLOAT_EQ(gm->timer, 65.0f);
    ClearBoardByKind();
    ASSERT_TRUE(Engine::RunUntil([this] { return sm->IsLoading(); }, 120));
    ASSERT_TRUE(RunUntilPlayable());
    EXPECT_EQ(sm->subStageIndex, 2);
    const float left = gm->timer;
    EXPECT_LT(left, 64.0f) << "the clock kept running into the second sub-stage";

    ASSERT_TRUE(Engine::RunUntil([this] { return gm->isGameOvered; }, static_cast<int>(left * 60) + 5));
    EXPECT_FLOAT_EQ(gm->timer, 0.0f);
    Tap(gm->tileList.front());
    EXPECT_TRUE(checker->gatheredTileList.empty()) << "no touches once the time is over";
    ASSERT_TRUE(Engine::RunUntil([this] { return ui->GetUI("LevelFail")->IsShown(); }, 60)) << "the fail screen";
    EXPECT_EQ(gm->timer, 0.0f);

    // The retry starts the stage again from its first sub-stage with a fresh clock.
    ui->GetUI("TemptAddMove")->ScreenOn(true, 0.25f);
    ASSERT_TRUE(levelend_steps::PressWhenReady(ui, "TemptAddMove", "reTryBtn"));
    ASSERT_TRUE(Engine::RunUntil([this] { return sm->IsLoading(); }, 120));
    ASSERT_TRUE(RunUntilPlayable());
    EXPECT_EQ(sm->subStageIndex, 1);
    EXPECT_FALSE(gm->isGameOvered);
    EXPECT_FLOAT_EQ(gm->timer, 65.0f);
    EXPECT_EQ(gm->playType, PlayType::FailedRetry);
}

TEST_F(BoardInputTest, TheTileUnderTheLastTileToLandIsCoveredFromTheFirstPlayableFrame) {
    // The upper tile is last in the file, so it lands last, right before the board is handed over;
    // the lower one's corner that it leaves open is where the player taps at once.
    WriteStage(1, {InTriples({Tile(0, 0, 0, kA), Tile(3, 3, 0, kB), Tile(0.5f, 0.5f, 1, kB)})});
    BuildScene();
    sm->LoadStage(false, nullptr);
    ASSERT_TRUE(RunUntilPlayable());
    TileBase* lower = TileAt(0, 0, 0);
    ASSERT_NE(lower, nullptr);
    EXPECT_FALSE(lower->IsTouchable()) << "covered when the board is handed over";
    TapWorld({-0.35f, -0.35f});
    EXPECT_TRUE(checker->gatheredTileList.empty()) << "a tap on its open corner takes nothing";
    EXPECT_EQ(gm->tileList.size(), 3u + 3u) << "(with the three that make up the triples)";
}
