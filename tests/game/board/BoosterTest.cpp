// The three boosters on the tray: what each moves, what each costs, and when each refuses.
#include "game/board/BoardFixture.h"

#include "player/GameData.h"

using namespace tn;
using namespace boardtest;

namespace {

// Drives the three boosters directly on the TileChecker of a built scene and checks what each call
// moves, charges and refuses. Tests take tiles into the tray with TakeTile, call a booster, and
// read its bool result as accepted or refused. An accepted booster changes the lists at once but
// holds the interface's busy flag until its tiles have landed, so tests wait with Settled before
// they look at positions or call the next one. Spending is read from two places: the owned counts
// and coins in the live record, and usedCoinList, which logs a coin value for a booster used from
// its button.
constexpr eTile KindA = eTile::Tile_01, KindB = eTile::Tile_02, KindC = eTile::Tile_03, KindD = eTile::Tile_04;
// Height of the row that put-down tiles fly to; its x starts at _putDownStart and grows by one per
// tile.
constexpr float kRowY = -3.9f;

class BoosterTest : public BoardTest {
protected:
    // A reference to the live record, so a test's writes are what the boosters read and their
    // spending shows up here.
    GameData& Record() { return ui->LiveRecord(); }
    void SetCounts(int n) {
        Record().putDownItemCount = n;
        Record().undoItemCount = n;
        Record().shuffleItemCount = n;
    }
    // Polls the busy flag instead of sleeping a fixed time, and gives false if it is still set
    // after the given frames. An idle board also counts as settled, so assert first that the
    // booster was accepted.
    bool Settled(int frames = 600) {
        return Engine::RunUntil([this] { return !ui->IsAnyActing(); }, frames);
    }
};

// Both flags false is the button's way of paying for a PutDown: one booster and no coins. A type
// that is no booster gives false.
bool Use(TileChecker* c, eRewardType type) {
    switch (type) {
    case eRewardType::PutDown: return c->PutDown(false, false);
    case eRewardType::Undo: return c->Undo();
    case eRewardType::Shuffle: return c->Shuffle();
    default: return false;
    }
}

} // namespace

TEST_F(BoosterTest, UndoSendsTheLatestTrayTileBackToItsSpot) {
    WriteStage(1, {Row(9, 3)});
    BuildScene();
    StartLevel();
    SetCounts(2);
    TileBase* x = TileAt(0, -3, -3);  // A
    TileBase* y = TileAt(0, 0, -3);   // B
    gm->TakeTile(x);
    gm->TakeTile(y);
    RunSeconds(1);
    ASSERT_TRUE(checker->Undo());
    EXPECT_TRUE(ui->IsAnyActing()) << "busy while the tile flies back";
    // The tray list loses the tile at the call, not at the landing, so this holds while the tile
    // is still in the air.
    EXPECT_EQ(checker->gatheredTileList, (std::vector<TileBase*>{x}));
    EXPECT_TRUE(gm->IsOnBoard(y));
    EXPECT_EQ(Record().undoItemCount, 1);
    // The log gets the booster's coin value although an owned booster paid for it.
    EXPECT_EQ(checker->usedCoinList, (std::vector<int>{TileChecker::kUndoCoins}));
    ASSERT_TRUE(Settled()) << "the landing clears the busy flag";
    EXPECT_EQ(y->transform()->position(), Vector3(0, -3, 0)) << "back on its record's spot";
    EXPECT_TRUE(y->IsTouchable());
    // With Y gone from the tray the next Undo finds X.
    ASSERT_TRUE(checker->Undo());
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(checker->gatheredTileList.empty());
    EXPECT_EQ(Record().undoItemCount, 0);
}

TEST_F(BoosterTest, UndoNeverReturnsATileOfATripleThatIsPopping) {
    // X, then three A's; Undo pressed as the third A lands must send X back, not a popping A.
    WriteStage(1, {{Tile(-3, -3, 0, KindB), Tile(-2, -3, 0, KindA), Tile(-1, -3, 0, KindA), Tile(0, -3, 0, KindA), Tile(1, -3, 0, KindB),
                    Tile(2, -3, 0, KindB), Tile(-3, 0, 0, KindC), Tile(-2, 0, 0, KindC), Tile(-1, 0, 0, KindC)}});
    BuildScene();
    StartLevel();
    SetCounts(1);
    TileBase* x = TileAt(0, -3, -3);
    for (float px : {-3.f, -2.f, -1.f, 0.f}) gm->TakeTile(TileAt(0, px, -3));
    // The tray lists X first and an A last, so the flag on the last entry tells that the A's have
    // begun to pop.
    ASSERT_TRUE(Engine::RunUntil([this] { return checker->gatheredTileList.back()->isExcludeSort; }, 120))
        << "the A's start popping";
    // This makes the case a real one: with the A's still listed, simply taking the last entry
    // would send back a popping tile.
    ASSERT_EQ(checker->gatheredTileList.size(), 4u) << "the popping tiles are still listed";
    ASSERT_TRUE(checker->Undo());
    EXPECT_TRUE(gm->IsOnBoard(x));
    ASSERT_TRUE(Settled()) << "the undone tile lands and the busy flag clears";
    EXPECT_TRUE(Engine::RunUntil([this] { return checker->gatheredTileList.empty(); }, 120)) << "the A's popped";
    EXPECT_EQ(x->transform()->position(), Vector3(-3, -3, 0));
}

TEST_F(BoosterTest, PutDownMovesTheFirstThreeTrayTilesToTheRow) {
    WriteStage(1, {{Tile(-3, -3, 0, KindA), Tile(-2, -3, 0, KindA), Tile(-1, -3, 0, KindB), Tile(0, -3, 0, KindC), Tile(1, -3, 0, KindA),
                    Tile(2, -3, 0, KindB), Tile(3, -3, 0, KindB), Tile(-3, 0, 0, KindC), Tile(-2, 0, 0, KindC)}});
    BuildScene();
    StartLevel();
    SetCounts(1);
    // The tray gets A, A, B, C, which holds no triple, so all four are still there after the wait.
    for (float px : {-3.f, -2.f, -1.f, 0.f}) gm->TakeTile(TileAt(0, px, -3));
    RunSeconds(1);
    // A copy, because PutDown removes tiles from the list itself while the checks below need the
    // old order.
    const std::vector<TileBase*> tray = checker->gatheredTileList;
    ASSERT_EQ(TrayKinds(), (std::vector<eTile>{KindA, KindA, KindB, KindC}));
    ASSERT_TRUE(checker->PutDown(false, false));
    EXPECT_EQ(checker->gatheredTileList, (std::vector<TileBase*>{tray[3]}));
    ASSERT_TRUE(Settled());
    ASSERT_EQ(checker->putDownedTileList, (std::vector<TileBase*>{tray[0], tray[1], tray[2]}));
    // Slots are one unit apart, so the three tiles aim at x0, x0 + 1 and x0 + 2.
    const float x0 = checker->_putDownStart->position().x;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tray[i]->targetPos(), Vector3(x0 + static_cast<float>(i), kRowY, 0)) << "row slot " << i;
        EXPECT_TRUE(gm->IsOnBoard(tray[i]));
        EXPECT_TRUE(tray[i]->IsTouchable()) << "row tiles can be taken again";
    }
    EXPECT_FLOAT_EQ(tray[3]->targetPos().x, checker->GetTargetPos(0).x) << "C slid to tray slot 0";
    // Taking a row tile closes the row up.
    gm->TakeTile(tray[0]);
    EXPECT_EQ(checker->putDownedTileList, (std::vector<TileBase*>{tray[1], tray[2]}));
    // No frame has run since the take, so the target is checked and not the position: the second
    // tile now heads for the first slot.
    EXPECT_FLOAT_EQ(tray[1]->targetPos().x, x0);
}

TEST_F(BoosterTest, EachWayOfPayingForAPutDown) {
    struct Case {
        const char* name;
        bool byPopup, afterAd;
        size_t moved;
        int coinsPaid, boostersSpent;
        std::vector<int> used;
    };
    // Only the button spends a booster and logs a value. The coin continue takes its price from
    // the 1000 coins set below, and the ad continue is free but moves two tiles instead of three.
    const Case cases[] = {
        {"button", false, false, 3, 0, 1, {TileChecker::kPutDownCoins}},
        {"coin continue", true, false, 3, TileChecker::kContinueCoinPrice, 0, {}},
        {"ad continue", true, true, 2, 0, 0, {}},
    };
    WriteStage(1, {Row(9, 3)});
    BuildScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel();
        // The rounds share one checker, so the log is emptied to compare this round's entries
        // alone.
        checker->usedCoinList.clear();
        SetCounts(1);
        Record().coin = 1000;
        for (float px : {-3.f, -2.f, -1.f, 0.f}) gm->TakeTile(TileAt(0, px, -3));
        RunSeconds(0.1f);  // still flying; nothing has popped
        ASSERT_TRUE(checker->PutDown(c.byPopup, c.afterAd));
        ASSERT_TRUE(Settled());
        EXPECT_EQ(checker->putDownedTileList.size(), c.moved);
        EXPECT_EQ(Record().coin, 1000 - c.coinsPaid);
        EXPECT_EQ(Record().putDownItemCount, 1 - c.boostersSpent);
        EXPECT_EQ(checker->usedCoinList, c.used);
    }
}

TEST_F(BoosterTest, CostsAndCountsOfEachBooster) {
    struct Case {
        eRewardType type;
        // A pointer to member lets the loop raise just the counter of the booster under test.
        int GameData::*count;
        int coins;
    };
    const Case cases[] = {{eRewardType::PutDown, &GameData::putDownItemCount, TileChecker::kPutDownCoins},
                          {eRewardType::Undo, &GameData::undoItemCount, TileChecker::kUndoCoins},
                          {eRewardType::Shuffle, &GameData::shuffleItemCount, TileChecker::kShuffleCoins}};
    WriteStage(1, {Row(9, 3)});
    BuildScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.type));
        StartLevel();
        checker->usedCoinList.clear();
        // All counters start at zero and only the tested one is raised later, so acceptance shows
        // that the booster looks at its own counter.
        SetCounts(0);
        gm->TakeTile(TileAt(0, -3, -3));
        RunSeconds(1);
        EXPECT_FALSE(checker->CanUseItem(c.type));
        EXPECT_FALSE(Use(checker, c.type)) << "none owned";
        EXPECT_TRUE(checker->usedCoinList.empty());
        Record().*c.count = 2;
        EXPECT_TRUE(checker->CanUseItem(c.type));
        ASSERT_TRUE(Use(checker, c.type));
        EXPECT_EQ(Record().*c.count, 1);
        EXPECT_EQ(checker->usedCoinList, (std::vector<int>{c.coins}));
        // One booster is still owned here, so the refusal comes from the busy flag and not from
        // the count.
        EXPECT_FALSE(checker->CanUseItem(c.type)) << "busy during its action";
        EXPECT_FALSE(Use(checker, c.type)) << "a second one while the first acts";
        ASSERT_TRUE(Settled());
        EXPECT_EQ(checker->GetUsedCoinAmount(), c.coins);
    }
    EXPECT_FALSE(TileChecker().CanUseItem(eRewardType::Coin));
}

TEST_F(BoosterTest, ShuffleWithNothingOnTheBoardOrRowIsRefused) {
    WriteStage(1, {InTriples({Tile(-3, -3, 0, KindA), Tile(-2, -3, 0, KindB), Tile(-1, -3, 0, KindC), Tile(0, -3, 0, KindD)})});
    BuildScene();
    StartLevel();
    SetCounts(1);
    // Loops over a copy, since TakeTile removes tiles from tileList during the loop.
    for (TileBase* t : std::vector<TileBase*>(gm->tileList)) gm->TakeTile(t);
    RunSeconds(1);
    ASSERT_TRUE(gm->tileList.empty());
    EXPECT_FALSE(checker->Shuffle());
    EXPECT_EQ(Record().shuffleItemCount, 1) << "no booster spent";
    EXPECT_TRUE(checker->usedCoinList.empty());
    // A refused call must not leave the busy flag set, as no tile would land to clear it.
    EXPECT_FALSE(ui->IsAnyActing());
}

TEST_F(BoosterTest, BoostersDoNothingWhileTheBoardDropsInOrAfterTheLoss) {
    std::vector<TileData> tiles;
    // Eight tiles of eight kinds, seven to a line: k = 6 lands at (3, -3) and k = 7 wraps to (-3,
    // -2). The line at y = -3 therefore holds seven different kinds.
    for (int k = 0; k < 8; ++k)
        tiles.push_back(Tile(-3.0f + static_cast<float>(k % 7), -3.0f + static_cast<float>(k / 7), 0, static_cast<eTile>(1 + k)));
    WriteStage(1, {InTriples(tiles)});
    BuildScene();
    for (eRewardType type : {eRewardType::PutDown, eRewardType::Undo, eRewardType::Shuffle}) {
        SCOPED_TRACE(EnumName(type));
        checker->usedCoinList.clear();
        // Loads the stage directly and steps two frames, to catch the board while it is still
        // loading.
        sm->LoadStage(false, nullptr);
        Engine::RunFrames(2);
        ASSERT_TRUE(sm->IsLoading());
        // One of each is owned, so neither refusal below can come from an empty count.
        SetCounts(1);
        EXPECT_FALSE(Use(checker, type)) << "while the board drops in";
        ASSERT_TRUE(RunUntilPlayable());
        // Seven different kinds make no triple, so the seventh tile loses the level, with the flag
        // set before any frame runs.
        for (int k = 0; k < 7; ++k) gm->TakeTile(TileAt(0, -3.0f + static_cast<float>(k), -3));
        ASSERT_TRUE(gm->isGameOvered);
        EXPECT_FALSE(Use(checker, type)) << "after the loss";
        EXPECT_EQ(Record().putDownItemCount + Record().undoItemCount + Record().shuffleItemCount, 3);
        EXPECT_TRUE(checker->usedCoinList.empty());
    }
}

// The last tap of the last part has won the level while its triple still flies: no booster can
// take the win back. After an earlier part's last tap the level goes on and they still work.
TEST_F(BoosterTest, AfterTheLastTapOfTheLevelNoBoosterTakesTheWinBack) {
    WriteStage(1, {Row(3, 1), Row(3, 2)});
    BuildScene();
    StartLevel();
    SetCounts(1);
    for (TileBase* t : std::vector<TileBase*>(gm->tileList)) gm->TakeTile(t);
    EXPECT_FALSE(gm->isLevelCleared) << "a part of the level is not the level";
    // No frame has run since the last take, so the triple has not popped and its last tile can
    // still be sent back.
    ASSERT_TRUE(checker->Undo()) << "the first part's last tile comes back";
    ASSERT_TRUE(Settled());
    ASSERT_EQ(gm->tileList.size(), 1u);
    gm->TakeTile(gm->tileList.front());
    // Retaking that tile finishes the first part. Both conditions are needed, as the second part
    // must be current and its loading over.
    ASSERT_TRUE(Engine::RunUntil([this] { return sm->subStageIndex == 2 && !sm->IsLoading(); }, 300));
    ASSERT_TRUE(RunUntilPlayable());

    for (TileBase* t : std::vector<TileBase*>(gm->tileList)) gm->TakeTile(t);
    // Set by the last take itself, before the triple lands, which is what lets the calls below be
    // refused in time.
    EXPECT_TRUE(gm->isLevelCleared);
    for (eRewardType type : {eRewardType::Undo, eRewardType::PutDown, eRewardType::Shuffle})
        EXPECT_FALSE(Use(checker, type)) << EnumName(type);
    EXPECT_EQ(Record().undoItemCount, 0) << "only the first part's undo was spent";
    EXPECT_EQ(Record().putDownItemCount, 1);
    EXPECT_EQ(Record().shuffleItemCount, 1);
    // Gives the last triple time to fly and pop, so that the second part's clear event is logged.
    RunSeconds(1.5f);
    EXPECT_EQ(events.Count(events.analytics, "LevelClear"), 2) << "each part ends with its last pop";
    EXPECT_TRUE(checker->gatheredTileList.empty());
    EXPECT_FALSE(gm->isGameOvered);
}
