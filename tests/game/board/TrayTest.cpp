// The tray: where a tile goes (after its kind), the fail rule (only tiles outside complete triples
// count), pops started by a kind's third landing only, and the coins collected over sub-stages.
#include "game/board/BoardFixture.h"

#include "support/GameObjectPoolManager.h"

#include <deque>

using namespace tn;
using namespace boardtest;

namespace {

// Drives the board scene through gm->TakeTile and reads the outcome from checker, whose
// gatheredTileList holds the tray in slot order while tileListDic groups the same tiles by kind.
// The played tests write a stage, build the scene, start the level, take tiles, then step the
// engine until a landing, a pop or a sub-stage change shows. The fail rule test fills both
// containers by hand instead. The coin test follows the coins from one sub-stage's package to the
// level's total.
constexpr eTile A = eTile::Tile_01, B = eTile::Tile_02, C = eTile::Tile_03;
// TargetXs checks each target against this height, so a test that compares only x values covers y
// as well.
constexpr float kTrayY = -5.3f;

class TrayTest : public BoardTest {
protected:
    // Reads where each tile is heading, not where it is now, so the layout can be checked right
    // after TakeTile without running a frame. The list is walked in tray order, so index n of the
    // result is slot n.
    std::vector<float> TargetXs() const {
        std::vector<float> xs;
        for (const TileBase* t : checker->gatheredTileList) {
            EXPECT_FLOAT_EQ(t->targetPos().y, kTrayY);
            xs.push_back(t->targetPos().x);
        }
        return xs;
    }
    // A popping tile stays in gatheredTileList until its pop is done, with isExcludeSort as its
    // mark. That is why a pop shows here before the list gets shorter.
    bool AnyPopping() const {
        for (const TileBase* t : checker->gatheredTileList)
            if (t->isExcludeSort) return true;
        return false;
    }
};

} // namespace

TEST_F(TrayTest, ATileGoesRightAfterItsKindAndTheTilesBehindMoveOn) {
    WriteStage(1, {{Tile(-3, -3, 0, A), Tile(-2, -3, 0, B), Tile(-1, -3, 0, A), Tile(0, -3, 0, B), Tile(1, -3, 0, C),
                    Tile(2, -3, 0, A), Tile(-3, 0, 0, B), Tile(-2, 0, 0, C), Tile(-1, 0, 0, C)}});
    BuildScene();
    StartLevel();
    // The tray grows A, then A B, A A B, A A B B and A A B B C: the second A enters slot 1 and
    // pushes the first B to slot 2.
    for (auto [x, y] : {std::pair{-3.f, -3.f}, {-2.f, -3.f}, {-1.f, -3.f}, {0.f, -3.f}, {1.f, -3.f}})
        gm->TakeTile(TileAt(0, x, y));
    EXPECT_EQ(TrayKinds(), (std::vector<eTile>{A, A, B, B, C}));
    EXPECT_EQ(TargetXs(), (std::vector<float>{-3, -2, -1, 0, 1})) << "slots one unit apart from the tray start";
    EXPECT_FALSE(gm->isGameOvered);

    // The third A goes behind the other two, so B B C change their targets from x -1, 0, 1 to 0,
    // 1, 2.
    TileBase* thirdA = TileAt(0, 2, -3);
    gm->TakeTile(thirdA);
    EXPECT_EQ(TrayKinds(), (std::vector<eTile>{A, A, A, B, B, C}));
    EXPECT_EQ(checker->gatheredTileList[2], thirdA) << "slot 2";
    EXPECT_EQ(TargetXs(), (std::vector<float>{-3, -2, -1, 0, 1, 2})) << "B B C moved one slot right";
    EXPECT_EQ(thirdA->faceRenderer()->sortingOrder, 20 * 102) << "a flying tray tile draws above the board";

    ASSERT_TRUE(Engine::RunUntil([this] { return checker->gatheredTileList.size() == 3; }, 120)) << "the A's pop";
    EXPECT_EQ(TrayKinds(), (std::vector<eTile>{B, B, C}));
    EXPECT_EQ(TargetXs(), (std::vector<float>{-3, -2, -1})) << "the rest slide left";
    // Targets change as soon as the A's leave, but the tiles need time to slide there. The
    // positions below match the targets only after this wait.
    RunSeconds(0.5f);
    for (const TileBase* t : checker->gatheredTileList) {
        EXPECT_EQ(t->transform()->position(), Vector3(t->targetPos().x, kTrayY, 0));
        EXPECT_EQ(t->faceRenderer()->sortingOrder, 0) << "landed tiles draw at their record's layer again";
    }
}

TEST_F(TrayTest, OnlyTilesOutsideCompleteTriplesCountTowardsAFullTray) {
    WriteStages(1);
    BuildScene();
    std::deque<TileData> records;  // stable addresses
    GameObjectPoolManager* pool = GameObjectPoolManager::Instance();
    // Puts a tile in the tray without TakeTile, so it has to fill both the ordered list and the
    // per-kind list itself.
    auto put = [&](eTile kind) {
        records.push_back(Tile(0, 0, 0, kind));
        TileBase* t = pool->GetGameObject(TileTemplate::PATH, pool->transform())->GetComponent<TileBase>();
        t->SetTileData(&records.back(), nullptr);
        checker->gatheredTileList.push_back(t);
        checker->tileListDic[kind].push_back(t);
    };
    struct Case {
        const char* name;
        std::vector<int> counts;  // tiles per kind
        bool fail;
    };
    // Each expected result follows from adding up count % 3 over the kinds and failing at seven.
    // {4, 1, 1, 1, 1, 1} leaves 1 + 5 = 6 and goes on, one more single makes 7 and fails, and {6,
    // 2, 1, 1, 1, 1} leaves 0 + 2 + 4 = 6.
    const Case cases[] = {
        {"empty", {}, false},
        {"six kinds", {1, 1, 1, 1, 1, 1}, false},
        {"seven kinds", {1, 1, 1, 1, 1, 1, 1}, true},
        {"a triple and six singles", {3, 1, 1, 1, 1, 1, 1}, false},
        {"a triple and seven singles", {3, 1, 1, 1, 1, 1, 1, 1}, true},
        {"three pairs and a single", {2, 2, 2, 1}, true},
        {"four of a kind and five singles", {4, 1, 1, 1, 1, 1}, false},
        {"four of a kind and six singles", {4, 1, 1, 1, 1, 1, 1}, true},
        {"two triples, a pair and four singles", {6, 2, 1, 1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        checker->gatheredTileList.clear();
        checker->tileListDic.clear();
        // Position k becomes kind value k + 1, so {3, 1} gives three tiles of value 1 and one of
        // value 2.
        for (size_t k = 0; k < c.counts.size(); ++k)
            for (int n = 0; n < c.counts[k]; ++n) put(static_cast<eTile>(k + 1));
        EXPECT_EQ(checker->IsFail(), c.fail);
    }
    // The tiles were given addresses inside records, which ends with this test, so the checker
    // lets go of them first.
    checker->gatheredTileList.clear();
    checker->tileListDic.clear();
}

TEST_F(TrayTest, WhileATripleIsPoppingTheTrayMayHoldMoreThanSevenTiles) {
    std::vector<TileData> tiles = {Tile(-3, -3, 0, A), Tile(-2, -3, 0, A), Tile(-1, -3, 0, A)};
    // Kinds 2 to 8, one tile each at x -3 to 3, so no two of the tiles taken from this row match.
    for (int k = 0; k < 7; ++k) tiles.push_back(Tile(-3.0f + static_cast<float>(k), 0, 0, static_cast<eTile>(2 + k)));
    WriteStage(1, {InTriples(tiles)});
    BuildScene();
    StartLevel();
    gm->TakeTile(TileAt(0, -3, -3));
    gm->TakeTile(TileAt(0, -2, -3));
    for (int k = 0; k < 4; ++k) gm->TakeTile(TileAt(0, -3.0f + static_cast<float>(k), 0));
    EXPECT_FALSE(gm->isGameOvered) << "six tiles that cannot pop yet";
    // No frame runs between the takes, so the triple stays in the tray to the end. The counts go 7
    // tiles with 4 outside it, 9 with 6, and finally 10 with 7.
    gm->TakeTile(TileAt(0, -1, -3));
    EXPECT_FALSE(gm->isGameOvered) << "the third A completes a triple: four left over";
    gm->TakeTile(TileAt(0, 1, 0));
    gm->TakeTile(TileAt(0, 2, 0));
    EXPECT_EQ(checker->gatheredTileList.size(), 9u);
    EXPECT_FALSE(gm->isGameOvered) << "nine tiles, six outside the triple";
    gm->TakeTile(TileAt(0, 3, 0));
    EXPECT_TRUE(gm->isGameOvered) << "the seventh tile outside a triple ends it at once";
}

TEST_F(TrayTest, SixPairedTilesAndAThirdOfAKindPopWithoutFailing) {
    WriteStage(1, {{Tile(-3, -3, 0, A), Tile(-2, -3, 0, A), Tile(-1, -3, 0, B), Tile(0, -3, 0, B), Tile(1, -3, 0, C),
                    Tile(2, -3, 0, C), Tile(3, -3, 0, A), Tile(-3, 0, 0, B), Tile(-2, 0, 0, C)}});
    BuildScene();
    StartLevel();
    for (float x = -3; x <= 2; ++x) gm->TakeTile(TileAt(0, x, -3));
    // Lets the three pairs move in the tray first, so the third A does not come in the same burst
    // of takes.
    Engine::RunFrames(40);
    gm->TakeTile(TileAt(0, 3, -3));
    EXPECT_FALSE(gm->isGameOvered);
    EXPECT_EQ(TrayKinds(), (std::vector<eTile>{A, A, A, B, B, C, C}));
    ASSERT_TRUE(Engine::RunUntil([this] { return checker->gatheredTileList.size() == 4; }, 120));
    EXPECT_EQ(TrayKinds(), (std::vector<eTile>{B, B, C, C}));
    EXPECT_EQ(TargetXs(), (std::vector<float>{-3, -2, -1, 0}));
    EXPECT_FALSE(gm->isGameOvered);
}

TEST_F(TrayTest, OnlyTheLandingOfAKindsThirdTilePopsEvenBeforeTheOthersLand) {
    // The first two A's start far from the tray, the third right above it.
    WriteStage(1, {{Tile(3, 5, 0, A), Tile(2, 5, 0, A), Tile(-1, -3, 0, A), Tile(-3, -3, 0, B), Tile(2, 4, 0, B),
                    Tile(3, 4, 0, B), Tile(0, 0, 0, C), Tile(1, 0, 0, C), Tile(2, 0, 0, C)}});
    BuildScene();
    StartLevel();
    TileBase* far1 = TileAt(0, 3, 5);
    TileBase* far2 = TileAt(0, 2, 5);
    TileBase* near = TileAt(0, -1, -3);
    // near drops 2.3 units straight down to slot 2 at x -1, while far1 crosses about 11.9 units
    // from (3, 5) to slot 0. The last tile taken is therefore the first to land.
    gm->TakeTile(far1);
    gm->TakeTile(far2);
    gm->TakeTile(near);
    // Stops at the first sight of a pop, so the isMoving checks below describe that very moment.
    // Had the pop waited for all three, far1 and far2 would no longer be moving.
    ASSERT_TRUE(Engine::RunUntil([this] { return AnyPopping(); }, 60));
    EXPECT_FALSE(near->isMoving) << "the third one has landed";
    EXPECT_TRUE(far1->isMoving) << "the first two are still flying";
    EXPECT_TRUE(far2->isMoving);
    EXPECT_TRUE(far1->isExcludeSort && far2->isExcludeSort && near->isExcludeSort) << "all three pop at once";
    ASSERT_TRUE(Engine::RunUntil([this] { return checker->gatheredTileList.empty(); }, 60));
    EXPECT_EQ(sounds.back(), "TilePop");

    // The first one landing while the other two are in the tray (still flying) does not pop.
    TileBase* b1 = TileAt(0, -3, -3);
    TileBase* b2 = TileAt(0, 3, 4);
    TileBase* b3 = TileAt(0, 2, 4);
    // The distances are now the other way round: b1 falls 2.3 units to slot 0 of the emptied tray,
    // while b3 has nearly 9.8 to fly to slot 2.
    gm->TakeTile(b1);
    gm->TakeTile(b2);
    gm->TakeTile(b3);
    ASSERT_TRUE(Engine::RunUntil([b1] { return !b1->isMoving; }, 30));
    RunSeconds(0.25f);  // its bounce is over and the tray has looked at it
    EXPECT_TRUE(b3->isMoving);
    EXPECT_FALSE(AnyPopping()) << "the first of three landing pops nothing";
    ASSERT_TRUE(Engine::RunUntil([this] { return AnyPopping(); }, 60));
    EXPECT_FALSE(b3->isMoving) << "the pop waited for the third";
}

TEST_F(TrayTest, CoinTriplesPayOverEverySubStageOfTheLevel) {
    const std::vector<TileData> sub1 = {Coin(-3, -3), Coin(-2, -3), Coin(-1, -3), Tile(0, -3, 0, A), Tile(1, -3, 0, A),
                                        Tile(2, -3, 0, A)};
    const std::vector<TileData> sub2 = {Coin(-3, -3), Coin(-2, -3), Coin(-1, -3), Tile(0, -3, 0, B), Tile(1, -3, 0, B),
                                        Tile(2, -3, 0, B)};
    WriteStage(1, {sub1, sub2});
    BuildScene();
    StartLevel();
    ClearBoardByKind();
    ASSERT_TRUE(Engine::RunUntil([this] { return sm->IsLoading(); }, 120));
    // Each finished sub-stage adds one package, here a single Coin item with the amount 3 for its
    // three coin tiles.
    ASSERT_EQ(checker->collectedRewardPackageData.size(), 1u);
    EXPECT_EQ(checker->collectedRewardPackageData[0].items.size(), 1u);
    EXPECT_EQ(checker->collectedRewardPackageData[0].items[0].type, eRewardType::Coin);
    EXPECT_EQ(checker->collectedRewardPackageData[0].amounts, std::vector<int32_t>{3});
    EXPECT_TRUE(checker->collectedSpecialTileDict.empty()) << "a new sub-stage starts its own count";
    EXPECT_EQ(checker->collectedCoin, 3) << "the level's coins carry over";
    EXPECT_EQ(ui->ingameCoinText->text(), "3");
    ASSERT_TRUE(RunUntilPlayable());

    // The second coin triple counts the counter up from 3, one per tile.
    std::vector<std::string> shown{ui->ingameCoinText->text()};
    // The coins are picked out before any is taken, so the taking loop does not depend on what
    // TakeTile does to gm->tileList.
    std::vector<TileBase*> coins;
    for (TileBase* t : gm->tileList)
        if (t->tileData->eSpecialType == eSpecialTile::Coin) coins.push_back(t);
    ASSERT_EQ(coins.size(), 3u);
    for (TileBase* t : coins) gm->TakeTile(t);
    // Looks at the text after every step and keeps only changes. A counter that jumped from 3 to 6
    // would leave {"3", "6"} and fail.
    for (int f = 0; f < 90; ++f) {
        Engine::Step();
        if (ui->ingameCoinText->text() != shown.back()) shown.push_back(ui->ingameCoinText->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "4", "5", "6"}));
    ClearBoardByKind();
    // The level's end keeps the last sub-stage's coins too.
    ASSERT_TRUE(Engine::RunUntil([this] { return checker->collectedRewardPackageData.size() == 2u; }, 200));

    // Two spendings that must arrive as one sum, 60 + 20 = 80, in the saved daily amounts.
    checker->usedCoinList = {60, 20};
    // The call merges the two packages into 3 + 3 = 6 and also empties the packages, the coin
    // count and the used coins. The result is kept in a local because a second call would find
    // nothing left to merge.
    const PackageData collected = checker->GetCollectedPackageDatas();
    ASSERT_EQ(collected.items.size(), 1u);
    EXPECT_EQ(collected.items[0].type, eRewardType::Coin);
    EXPECT_EQ(collected.amounts, std::vector<int32_t>{6}) << "one Coin line for the whole level";
    EXPECT_EQ(sm->calculatedDailyLevelRewardPackageData.amounts, std::vector<int32_t>{6});
    EXPECT_TRUE(checker->collectedRewardPackageData.empty());
    EXPECT_EQ(checker->collectedCoin, 0);
    EXPECT_TRUE(checker->usedCoinList.empty());
    EXPECT_EQ(ui->gameData.dailyBonusLevelUsedCoinAmounts[2], 80) << "Wednesday's boosters";
}
