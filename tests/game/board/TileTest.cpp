// The tile: in front or covered (by layer, then by y on one layer) and its tint; what chained and
// locked tiles allow; move durations by reason; a re-sort during a flight keeping the landing.
#include "game/board/BoardFixture.h"

#include "tween/Tweens.h"

#include <cmath>

using namespace tn;
using namespace boardtest;

namespace {

const Color kCoveredTint{0.6f, 0.6f, 0.6f, 1};

class TileTest : public BoardTest {
protected:
    // A 1 x 1 SVG under a resource path, so overlays have a sprite to show and to remove.
    void WriteSprite(const std::string& path) {
        stages.Write(path + ".svg",
                     R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#fff"/></svg>)");
    }
};

TileData Chained(float x, float y, int layer, eTile type, TileKey partner) {
    TileData d = Tile(x, y, layer, type, eCharacteristic::Chained);
    d.pairKey = partner;
    return d;
}

} // namespace

TEST_F(TileTest, InFrontUnlessAHigherLayerOrALowerTileOfTheSameLayerOverlapsIt) {
    struct Case {
        const char* name;
        TileData tile;
        bool front;
    };
    const Case cases[] = {
        {"same layer, the lower of two", Tile(-3, -2, 0, eTile::Tile_01), true},
        {"same layer, the upper of two", Tile(-3, -1.5f, 0, eTile::Tile_01), false},
        {"below a higher layer that sits above it", Tile(0, -2, 0, eTile::Tile_02), false},
        {"the higher layer above", Tile(0, -1.5f, 1, eTile::Tile_02), true},
        {"below a higher layer that sits lower", Tile(3, -1.5f, 0, eTile::Tile_03), false},
        {"the higher layer below", Tile(3, -2, 1, eTile::Tile_03), true},
        {"one unit from a neighbour", Tile(-3, 2, 0, eTile::Tile_04), true},
        {"the neighbour", Tile(-2, 2, 0, eTile::Tile_04), true},
        {"diagonal, 0.9 away on both axes", Tile(1, 2, 0, eTile::Tile_01), true},
        {"its diagonal neighbour a layer up", Tile(1.9f, 2.9f, 1, eTile::Tile_02), true},
    };
    std::vector<TileData> tiles;
    for (const Case& c : cases) tiles.push_back(c.tile);
    WriteStage(1, {tiles});
    BuildScene();
    StartLevel();
    Engine::RunFrames(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TileBase* t = TileAt(c.tile.layer, c.tile.pos.x, c.tile.pos.y);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->IsFront(), c.front);
        EXPECT_EQ(t->faceRenderer()->color(), c.front ? Color::white() : kCoveredTint);
    }

    // Taking the cover frees the tile below within a couple of frames (on a board at rest).
    RunSeconds(0.5f);
    TileBase* below = TileAt(0, 0, -2);
    gm->TakeTile(TileAt(1, 0, -1.5f));
    Engine::RunFrames(3);
    EXPECT_TRUE(below->IsFront());
    EXPECT_EQ(below->faceRenderer()->color(), Color::white());

    // A cover moved away by anything (here an animation, its collider on) frees the tile too.
    RunSeconds(0.5f);
    TileBase* coveredByLower = TileAt(0, 3, -1.5f);
    ASSERT_FALSE(coveredByLower->IsFront());
    Tweens::MoveX(TileAt(1, 3, -2)->transform(), 4.5f, 0.2f);
    RunSeconds(0.25f);
    EXPECT_TRUE(coveredByLower->IsFront());
}

TEST_F(TileTest, AChainedPairIsTouchableWhenBothAreInFrontAndGoesTogether) {
    WriteSprite("Sprites/CharacteristicSprites/Chained");
    const TileKey first(0, {-2, 0}), second(0, {-1, 0});
    WriteStage(1, {{Chained(-2, 0, 0, eTile::Tile_01, second), Chained(-1, 0, 0, eTile::Tile_02, first),
                    Tile(-1, 0.5f, 1, eTile::Tile_03),  // covers the second only
                    Chained(3, 0, 0, eTile::Tile_04, TileKey(0, {9, 9})), Tile(3, 3, 0, eTile::Tile_05)}});
    BuildScene();
    StartLevel();
    Engine::RunFrames(3);
    TileBase* p1 = TileAt(0, -2, 0);
    TileBase* p2 = TileAt(0, -1, 0);
    EXPECT_TRUE(p1->IsFront());
    EXPECT_FALSE(p1->IsTouchable()) << "its partner is covered";
    EXPECT_FALSE(p2->IsTouchable());
    EXPECT_TRUE(TileAt(0, 3, 0)->IsTouchable()) << "a chain to no tile reads as no chain";
    EXPECT_FLOAT_EQ(p1->overlayRenderer()->transform()->localPosition().x, 0.5f) << "the chain on the partner's side";
    EXPECT_FLOAT_EQ(p2->overlayRenderer()->transform()->localPosition().x, -0.5f);
    EXPECT_NE(p1->overlayRenderer()->sprite, nullptr);

    gm->TakeTile(TileAt(1, -1, 0.5f));
    Engine::RunFrames(3);
    ASSERT_TRUE(p1->IsTouchable());
    ASSERT_TRUE(p2->IsTouchable());
    checker->undoStack.clear();
    Tap(p2);
    ASSERT_EQ(checker->undoStack.size(), 2u) << "taking one takes both";
    EXPECT_EQ(checker->undoStack[0], p2) << "the touched one first";
    EXPECT_EQ(checker->undoStack[1], p1);
    for (TileBase* t : {p1, p2}) {
        EXPECT_FALSE(t->hasCharacteristic);
        EXPECT_EQ(t->tileData->eChar, eCharacteristic::None);
    }
    RunSeconds(0.45f);
    for (TileBase* t : {p1, p2}) {
        EXPECT_EQ(t->overlayRenderer()->color().a, 0.0f) << "the chain faded out";
        EXPECT_EQ(t->overlayRenderer()->sprite, nullptr);
    }
}

TEST_F(TileTest, ALockedTileOpensWhenATileNamingItIsTaken) {
    WriteSprite("Sprites/CharacteristicSprites/Locked");
    TileData key = Tile(2, -2, 0, eTile::Tile_01);
    key.relatedTileKeyList = {TileKey(0, {3, -2}), TileKey(4, {8, 8})};  // the second names no tile
    WriteStage(1, {{key, Tile(3, -2, 0, eTile::Tile_02, eCharacteristic::Locked), Tile(-3, 3, 0, eTile::Tile_03)}});
    BuildScene();
    StartLevel();
    Engine::RunFrames(3);
    TileBase* locked = TileAt(0, 3, -2);
    EXPECT_TRUE(locked->IsFront());
    EXPECT_FALSE(locked->IsTouchable());
    EXPECT_EQ(TileAt(0, 2, -2)->relatedTileList, std::vector<TileBase*>{locked}) << "unknown keys are skipped";
    RunSeconds(0.5f);
    EXPECT_EQ(locked->overlayRenderer()->color(), Color::white()) << "the lock is shown";

    Tap(locked);
    EXPECT_TRUE(checker->gatheredTileList.empty()) << "a locked tile in front takes nothing";
    Tap(TileAt(0, 2, -2));
    EXPECT_FALSE(locked->hasCharacteristic);
    EXPECT_TRUE(locked->IsTouchable());
    RunSeconds(0.15f);
    const float alpha = locked->overlayRenderer()->color().a;
    EXPECT_GT(alpha, 0.0f) << "the lock fades";
    EXPECT_LT(alpha, 1.0f);
    RunSeconds(0.3f);
    EXPECT_EQ(locked->overlayRenderer()->color().a, 0.0f);
    EXPECT_EQ(locked->overlayRenderer()->sprite, nullptr);
    Tap(locked);
    EXPECT_EQ(checker->gatheredTileList.size(), 2u) << "now taken like a plain tile";
}

TEST_F(TileTest, MoveDurationsFollowTheReasonAndTheDistance) {
    WriteStage(1, {{Tile(0, 0, 0, eTile::Tile_01)}});
    BuildScene();
    StartLevel();
    TileBase* t = TileAt(0, 0, 0);
    struct Case {
        Vector2 offset;
        float take, putdown, undo, sort;
    };
    const Case cases[] = {
        {{1, 0}, 0.0375f, 0.19f, 0.0275f, 0.0375f},
        {{0, 4}, 0.15f, 0.399f, 0.11f, 0.15f},
        {{3, 4}, 0.1875f, 0.399f, 0.1375f, 0.1875f},
        {{8, 0}, 0.3f, 0.399f, 0.22f, 0.3f},
        {{10, 0}, 0.375f, 0.399f, 0.275f, 0.315f},
        {{20, 0}, 0.63f, 0.399f, 0.462f, 0.315f},
        {{-30, 0}, 0.63f, 0.399f, 0.462f, 0.315f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        t->ResetDatas();
        t->transform()->SetPosition({0, 0, 0});
        t->SetMove({c.offset.x, c.offset.y, 0}, eDest::Take, false);
        EXPECT_FLOAT_EQ(t->timer, c.take);
        EXPECT_FLOAT_EQ(t->GetTimeByDest(eDest::Take), c.take);
        EXPECT_FLOAT_EQ(t->GetTimeByDest(eDest::Putdown), c.putdown);
        EXPECT_FLOAT_EQ(t->GetTimeByDest(eDest::Undo), c.undo);
        EXPECT_FLOAT_EQ(t->GetTimeByDest(eDest::Sort), c.sort);
        EXPECT_FLOAT_EQ(t->GetTimeByDest(static_cast<eDest>(9)), 0.0f);
    }

    // The move runs its time and ends on the target.
    int inserted = 0;
    gm->OnTileInserted = [&inserted](TileBase*) { ++inserted; };
    t->ResetDatas();
    t->transform()->SetPosition({0, 0, 0});
    t->SetMove({0, 4, 0}, eDest::Take, false);
    Engine::RunFrames(4);
    EXPECT_TRUE(t->isMoving);
    EXPECT_NEAR(t->transform()->position().y, 4 * 4 / 60.0f / 0.15f, 1e-3f) << "linear in time";
    Engine::RunFrames(6);
    EXPECT_FALSE(t->isMoving);
    EXPECT_EQ(t->transform()->position(), Vector3(0, 4, 0));
    EXPECT_EQ(t->destType, eDest::Sort) << "a landed tile is a tray tile";
    RunSeconds(0.25f);
    EXPECT_EQ(inserted, 1) << "after the bounce the tray checks it";
    EXPECT_FLOAT_EQ(t->transform()->localScale().y, 1.0f);

    // A move of no length lands on the next frame.
    t->SetMove(t->transform()->position(), eDest::Putdown, false);
    EXPECT_FLOAT_EQ(t->timer, 0.0f);
    Engine::Step();
    EXPECT_FALSE(t->isMoving);
}

TEST_F(TileTest, ASortDuringTheFlightKeepsTheLandingAndTheRemainingTime) {
    WriteStage(1, {{Tile(0, 0, 0, eTile::Tile_01)}});
    BuildScene();
    StartLevel();
    TileBase* t = TileAt(0, 0, 0);
    int inserted = 0;
    gm->OnTileInserted = [&inserted](TileBase*) { ++inserted; };

    t->ResetDatas();
    t->transform()->SetPosition({0, 0, 0});
    t->SetMove({8, 0, 0}, eDest::Take, false);  // 0.3 s
    Engine::RunFrames(6);                        // 0.1 s of it
    const float remaining = t->timer - t->accumTime();
    t->SetMove({3.5f, 0, 0}, eDest::Sort, false);  // a short shift: 0.03 s as a sort
    EXPECT_EQ(t->destType, eDest::Take) << "still the flight";
    EXPECT_LT(t->GetTimeByDest(eDest::Sort), remaining);
    EXPECT_NEAR(t->timer, remaining, 1e-5f) << "at least the time it had left";
    Engine::RunFrames(13);
    RunSeconds(0.25f);
    EXPECT_EQ(inserted, 1) << "the re-sorted flight still lands with the tray check";

    // A landed tile's sort is only a shift.
    t->SetMove({4.5f, 0, 0}, eDest::Sort, false);
    EXPECT_FLOAT_EQ(t->timer, 0.15f * 0.25f);
    RunSeconds(0.5f);
    EXPECT_EQ(inserted, 1);

    // Forced sorts (the put-down row) keep the reason too.
    t->ResetDatas();
    t->SetMove({0, 0, 0}, eDest::Putdown, false);
    t->SetMove({1, 0, 0}, eDest::Sort, true);
    EXPECT_EQ(t->destType, eDest::Putdown);
}
