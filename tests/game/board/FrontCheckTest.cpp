// Front checks on a changing board: the tiles re-check only around what changed, and what they
// find is what a check of every tile from scratch finds; the stage generator's play model finds
// the same front tiles on every shipped stage; a taken tile in flight is not tinted by the tiles
// it passes over; a cover still bouncing from its landing keeps covering; on one layer the
// covering tile draws above the covered one.
#include "game/board/BoardFixture.h"
#include "game/content/StageFileReader.h"

#include "../../../tools/stagegen/PlaySimulator.h"
#include "TestPaths.h"
#include "support/GameObjectPoolManager.h"

#include "physics2d/BoxCollider2D.h"
#include "physics2d/LayerMask.h"
#include "physics2d/Physics2D.h"
#include "render/WorldRenderer.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

#include <algorithm>
#include <random>

using namespace tn;
using namespace boardtest;

namespace {

class FrontCheckTest : public BoardTest {
protected:
    // The tile's front state found from scratch: every overlapping tile collider where it is now.
    static bool FrontFromScratch(const TileBase* tile) {
        Physics2D::SyncTransforms();
        const Vector3 p = tile->transform()->position();
        int blocking = 0;
        for (BoxCollider2D* c : Physics2D::OverlapBoxAll({p.x, p.y}, tile->checkVector, 0, LayerMask::GetMask({"Tile"})))
            if (const TileBase* other = c->gameObject()->GetComponent<TileBase>(); other && tile->IsBlockingThisTile(other))
                ++blocking;
        return blocking == 0;
    }
};

// `layers` layers of w x h tiles, odd layers half a tile up and right, kinds in triples.
std::vector<TileData> Layered(int w, int h, int layers) {
    std::vector<TileData> tiles;
    for (int layer = 0; layer < layers; ++layer)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float offset = layer % 2 ? 0.5f : 0.0f;
                const int n = static_cast<int>(tiles.size());
                tiles.push_back(Tile(-3.0f + static_cast<float>(x) + offset, -2.0f + static_cast<float>(y) + offset, layer,
                                     static_cast<eTile>(1 + (n / 3) % 10)));
            }
    return tiles;
}

} // namespace

TEST_F(FrontCheckTest, FrontResultsAfterEveryChangeMatchACheckOfEveryTileFromScratch) {
    WriteStage(1, {Layered(6, 5, 4)});
    BuildScene();
    StartLevel();
    Engine::RunFrames(3);

    enum Op { Take, Place, Animate, ColliderOff, ColliderBack };
    std::mt19937 rng(20260107);
    auto pick = [&](const std::vector<TileBase*>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
    };
    // Near another tile of the board, so that it covers or uncovers some.
    auto nearby = [&](const std::vector<TileBase*>& board) {
        const Vector3 p = pick(board)->transform()->position();
        std::uniform_int_distribution<int> step(-6, 6);  // tenths of a tile
        return Vector3{p.x + 0.1f * static_cast<float>(step(rng)), p.y + 0.1f * static_cast<float>(step(rng)), 0};
    };
    std::vector<TileBase*> collidersOff;
    int takes = 0, changedFronts = 0;
    std::map<const TileBase*, bool> lastFront;
    for (TileBase* t : gm->tileList) lastFront[t] = t->IsFront();

    for (int step = 0; step < 120; ++step) {
        SCOPED_TRACE(step);
        const std::vector<TileBase*> board = gm->tileList;
        ASSERT_FALSE(board.empty());
        Op op = static_cast<Op>(std::uniform_int_distribution<int>(0, 4)(rng));
        if (op == Take && takes >= 6) op = Place;  // six in the tray at most: the level goes on
        if (op == ColliderBack && collidersOff.empty()) op = ColliderOff;
        TileBase* tile = pick(board);
        int frames = 3;  // a change shows one frame late, its tint settles on the next check
        switch (op) {
        case Take:
            ++takes;
            std::erase(collidersOff, tile);
            gm->TakeTile(tile);
            frames = 40;  // its flight over the board
            break;
        case Place: tile->transform()->SetPosition(nearby(board)); break;
        case Animate:
            Tweens::Move(tile->transform(), nearby(board), 0.2f);
            frames = 20;
            break;
        case ColliderOff:
            tile->ColliderOn(false);
            if (std::find(collidersOff.begin(), collidersOff.end(), tile) == collidersOff.end()) collidersOff.push_back(tile);
            break;
        case ColliderBack: {
            TileBase* back = pick(collidersOff);
            std::erase(collidersOff, back);
            back->ColliderOn(true);
            break;
        }
        }
        SCOPED_TRACE(::testing::Message() << "change " << static_cast<int>(op) << " of the tile at ("
                                           << tile->tileData->pos.x << ", " << tile->tileData->pos.y << ")");
        Engine::RunFrames(frames);
        for (const TileBase* t : gm->tileList) {
            const bool expected = FrontFromScratch(t);
            ASSERT_EQ(t->IsFront(), expected) << "tile at layer " << t->tileData->layer / 3 << " (" << t->tileData->pos.x
                                              << ", " << t->tileData->pos.y << ")";
            EXPECT_EQ(t->faceRenderer()->color(), expected ? t->onColor : t->offColor);
            if (lastFront[t] != expected) ++changedFronts;
            lastFront[t] = expected;
        }
    }
    EXPECT_GT(changedFronts, 20) << "the moves should have uncovered and covered tiles";
}

TEST_F(FrontCheckTest, OnEveryShippedStageTheBoardAndThePlayModelAgreeWhichTilesAreInFront) {
    namespace fs = std::filesystem;
    const fs::path stageData = fs::path(TN_DEFAULT_ASSETS_DIR) / "StageData";
    std::vector<fs::path> folders;
    for (int n = 1, count = StageFileReader::CountNormalStages(stageData); n <= count; ++n)
        folders.push_back(StageFileReader::NormalFolder(stageData, n));
    for (int set = 1; set <= 2; ++set)
        for (int day = 0; day < 7; ++day) folders.push_back(stageData / "DailyBonus" / std::to_string(set) / StageFileReader::DayName(day));
    ASSERT_GT(folders.size(), 100u);

    gm = GameManager::Instance();
    GameObjectPoolManager* pool = GameObjectPoolManager::Instance();
    size_t compared = 0, covered = 0;
    for (const fs::path& folder : folders) {
        std::string error;
        const StageFileReader::Stage stage = StageFileReader::ReadStage(folder, error);
        ASSERT_TRUE(error.empty()) << folder << ": " << error;
        for (size_t k = 0; k < stage.subStages.size(); ++k) {
            SCOPED_TRACE(::testing::Message() << folder.string() << " sub-stage " << k + 1);
            const std::vector<StageTile>& tiles = stage.subStages[k];
            auto map = std::make_shared<MapData>();
            for (const StageTile& t : tiles) {
                TileData d = Tile(t.x, t.y, t.layer * 3, eTile::Tile_01);  // layers as the loader scales them
                map->TileDatas.push_back(d);
            }
            std::vector<TileBase*> board;
            for (TileData& record : map->TileDatas) {
                TileBase* tile = pool->GetGameObject(TileTemplate::PATH, pool->transform())->GetComponent<TileBase>();
                tile->SetTileData(&record, map);
                tile->transform()->SetPosition({record.pos.x, record.pos.y, 0});
                tile->Set(nullptr, false);
                gm->tileList.push_back(tile);
                board.push_back(tile);
            }
            gm->UpdateTile();
            Engine::RunFrames(3);
            const PlaySimulator model(tiles);
            for (size_t i = 0; i < tiles.size(); ++i) {
                const bool modelFront = model.InitialBlockers(static_cast<int>(i)) == 0;
                ASSERT_EQ(board[i]->IsFront(), modelFront)
                    << "tile " << i << " at layer " << tiles[i].layer << " (" << tiles[i].x << ", " << tiles[i].y << ")";
                ++compared;
                covered += modelFront ? 0 : 1;
            }
            gm->PoolTiles();
            Engine::RunFrames(1);
        }
    }
    EXPECT_GT(covered, compared / 10) << "the stages stack their tiles";
}

TEST_F(FrontCheckTest, ATakenTileFlyingOverHigherTilesStaysUntinted) {
    WriteStages(1);  // rewritten below, once the scene tells where the tray is
    BuildScene();
    const Vector2 start{0, 4};
    const Vector2 slot = checker->GetTargetPos(0);
    // Tiles two layers up along the flight, none touching the start or the slot.
    std::vector<TileData> tiles{Tile(start.x, start.y, 0, eTile::Tile_01)};
    for (float f : {0.3f, 0.5f, 0.7f}) {
        const Vector2 p = start + (slot - start) * f;
        tiles.push_back(Tile(p.x, p.y, 2, eTile::Tile_02));
    }
    WriteStage(1, {InTriples(tiles)});
    sm->MapDataLoad();
    StartLevel();
    Engine::RunFrames(3);
    TileBase* flying = TileAt(0, start.x, start.y);
    ASSERT_NE(flying, nullptr) << sm->lastLoadError;
    ASSERT_TRUE(flying->IsFront());

    gm->TakeTile(flying);
    int frames = 0;
    for (; frames < 120 && flying->isMoving; ++frames) {
        Engine::Step();
        ASSERT_EQ(flying->faceRenderer()->color(), Color::white()) << "frame " << frames << " of the flight";
        ASSERT_TRUE(flying->IsFront());
    }
    EXPECT_GT(frames, 10);
    EXPECT_FALSE(flying->isMoving) << "it landed";
}

TEST_F(FrontCheckTest, ACoverStillBouncingFromItsLandingKeepsTheTileBelowCovered) {
    // The cover is the last tile to drop (the loader drops by x), so it is still bouncing when
    // the board is handed over. It overlaps the tile below by less than the bounce shrinks it.
    const TileData below = Tile(2, 0, 0, eTile::Tile_01);
    const TileData cover = Tile(2.85f, 0, 1, eTile::Tile_02);
    WriteStage(1, {InTriples({Tile(-3, -3, 0, eTile::Tile_03), below, cover})});
    BuildScene();
    sm->LoadStage(false, nullptr);
    TileBase* coverTile = nullptr;
    TileBase* belowTile = nullptr;
    // Until the cover has landed; from the frame after, the tile below stays covered.
    ASSERT_TRUE(Engine::RunUntil([&] {
        coverTile = TileAt(1, cover.pos.x, cover.pos.y);
        return coverTile && std::fabs(coverTile->transform()->position().y - cover.pos.y) < 1e-4f;
    }, 2000));
    belowTile = TileAt(0, below.pos.x, below.pos.y);
    Engine::RunFrames(2);
    ASSERT_TRUE(TweenManager::IsTweening(coverTile->transform())) << "the landing bounce is under way";
    RunUntilPlayable();
    Input::QueueTap(ScreenOf({1.7f, 0}));  // a spot on the tile below only
    int bouncing = 0;
    for (int frame = 0; frame < 30; ++frame) {
        SCOPED_TRACE(frame);
        bouncing += TweenManager::IsTweening(coverTile->transform()) ? 1 : 0;
        EXPECT_FALSE(belowTile->IsFront());
        EXPECT_FALSE(belowTile->IsTouchable());
        Engine::Step();
    }
    EXPECT_GT(bouncing, 0);
    EXPECT_TRUE(checker->gatheredTileList.empty()) << "the covered tile was taken";
}

TEST_F(FrontCheckTest, OnOneLayerTheCoveringTileDrawsAboveTheCoveredOneWhateverTheFileOrder) {
    struct Pair {
        const char* order;
        TileData first, second;
        TileData covering, covered;
    };
    const TileData lowA = Tile(-2, 0, 0, eTile::Tile_01), highA = Tile(-2, 0.5f, 0, eTile::Tile_02);
    const TileData lowB = Tile(2, 0, 0, eTile::Tile_01), highB = Tile(2, 0.5f, 0, eTile::Tile_02);
    const Pair pairs[] = {
        {"covering tile first in the file", lowA, highA, lowA, highA},
        {"covered tile first in the file", highB, lowB, lowB, highB},
    };
    std::vector<TileData> tiles{Tile(-3, -3, 0, eTile::Tile_01)};
    for (const Pair& p : pairs) {
        tiles.push_back(p.first);
        tiles.push_back(p.second);
    }
    WriteStage(1, {InTriples(tiles)});
    BuildScene();
    StartLevel();
    Engine::RunFrames(2);
    const std::vector<SpriteRenderer*>& drawn = WorldRenderer::SortedRenderers();
    auto position = [&](const TileData& d) {
        const TileBase* t = TileAt(d.layer, d.pos.x, d.pos.y);
        return std::find(drawn.begin(), drawn.end(), t->faceRenderer()) - drawn.begin();
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.order);
        ASSERT_FALSE(TileAt(p.covered.layer, p.covered.pos.x, p.covered.pos.y)->IsFront());
        EXPECT_GT(position(p.covering), position(p.covered)) << "drawn later, on top";
    }

    // A covering tile that left the board and comes back (as an undo brings it) draws on top again.
    TileBase* back = TileAt(lowB.layer, lowB.pos.x, lowB.pos.y);
    back->UpdateAroundTile();
    back->transform()->SetAsFirstSibling();
    back->ColliderOn(true);
    Engine::RunFrames(2);
    const std::vector<SpriteRenderer*>& redrawn = WorldRenderer::SortedRenderers();
    auto at = [&](const TileBase* t) { return std::find(redrawn.begin(), redrawn.end(), t->faceRenderer()) - redrawn.begin(); };
    EXPECT_GT(at(back), at(TileAt(highB.layer, highB.pos.x, highB.pos.y)));
}
