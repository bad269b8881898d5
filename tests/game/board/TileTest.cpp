// The tile: in front or covered (by layer, then by y on one layer) and its tint; a covered kind
// still reads as its kind; an overlay takes its tile's tint and draws with its tile; what chained
// and locked tiles allow; move durations by reason; a re-sort during a flight keeping the landing.
#include "game/board/BoardFixture.h"

#include "TestPaths.h"
#include "render/ImageFile.h"
#include "render/RenderPipeline.h"
#include "resources/Resources.h"
#include "render/WorldRenderer.h"
#include "tween/Tweens.h"

#include <algorithm>
#include <cmath>

using namespace tn;
using namespace boardtest;

namespace {

// Tiles are tested on a running board: each test writes a stage file, builds the scene and starts
// the level, in that order, then steps the engine and reads the tiles' state. Game state such as
// touchability changes at once or within a few frames, while tints, fades and flights take time,
// so the waits between checks are part of what is tested. The colour test is the exception: it
// takes only the covered tint from the board and applies it to the shipped pictures by
// calculation.
class TileTest : public BoardTest {
protected:
    // A 1 x 1 SVG under a resource path, so overlays have a sprite to show and to remove.
    void WriteSprite(const std::string& path) {
        stages.Write(path + ".svg",
                     R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#fff"/></svg>)");
    }
};

// The link is held as a key, layer and position, and goes one way. For a real pair both tiles must
// be given each other's key.
TileData Chained(float x, float y, int layer, eTile type, TileKey partner) {
    TileData d = Tile(x, y, layer, type, eCharacteristic::Chained);
    d.pairKey = partner;
    return d;
}

// A colour on 0..255 channels, and what the eye reads of it.
struct TileTintRgb {
    double r = 0, g = 0, b = 0;
    // The weights add up to 1, so a grey of 100 has a luma of 100. They are applied to the stored
    // channel values as they are.
    double Luma() const { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }
    double Saturation() const {
        const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
        // Black has no saturation and would divide by zero. For (200, 100, 50) the result is 150 /
        // 200 = 0.75.
        return hi <= 0 ? 0 : (hi - lo) / hi;
    }
    double Hue() const {  // degrees
        const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
        // Greys have no hue; 0 stands in for it and avoids dividing by zero.
        if (d <= 0) return 0;
        // The strongest channel picks the third of the colour circle, the other two the place in
        // it. Red with more blue than green comes out negative and is wrapped below: (200, 0, 100)
        // gives -0.5, then -30, then 330 degrees.
        double h = hi == r ? std::fmod((g - b) / d, 6.0) : hi == g ? (b - r) / d + 2 : (r - g) / d + 4;
        h *= 60;
        return h < 0 ? h + 360 : h;
    }
    // A tint multiplies channel by channel; its alpha plays no part here.
    TileTintRgb Tinted(Color c) const { return {r * c.r, g * c.g, b * c.b}; }
};

struct TileTintPicture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
};

// Reads from the default assets folder, not from the test's own stage directory, so the pictures
// judged are the real ones. The result must be checked before the pixels are used.
bool TileTintLoad(const std::string& sprite, TileTintPicture& p) {
    return ImageFile::Load(std::string(TN_DEFAULT_ASSETS_DIR) + "/Sprites/" + sprite + ".svg", p.w, p.h, p.px);
}

// The mean colour of the face's symbol: the opaque pixels that differ clearly from the plain body.
TileTintRgb TileTintSymbolColour(const TileTintPicture& face, const TileTintPicture& body) {
    TileTintRgb sum;
    double n = 0;
    // Pixels are matched by index alone, so both pictures need the same width for an index to mean
    // the same spot.
    for (size_t i = 0; i < face.px.size() && i < body.px.size(); ++i) {
        const uint32_t f = face.px[i], b = body.px[i];
        const int d = std::abs(ImageFile::R(f) - ImageFile::R(b)) + std::abs(ImageFile::G(f) - ImageFile::G(b)) +
                      std::abs(ImageFile::B(f) - ImageFile::B(b));
        // The difference is the sum over three channels, 0 to 765. A pixel 20 off in each channel
        // reaches exactly 60 and still counts as body. Pixels with an alpha below 250 are left
        // out, so soft edges do not pull the mean away from the symbol's colour.
        if (d <= 60 || ImageFile::A(f) < 250) continue;
        sum.r += ImageFile::R(f);
        sum.g += ImageFile::G(f);
        sum.b += ImageFile::B(f);
        n += 1;
    }
    // A face without any symbol pixel gives black, which the caller catches by asserting a luma
    // above 0.
    return n > 0 ? TileTintRgb{sum.r / n, sum.g / n, sum.b / n} : TileTintRgb{};
}

// OKLab of an sRGB pixel (0..255 channels), for judging colours the way the eye does.
struct TileShadeLab {
    double L = 0, a = 0, b = 0;
    double Chroma() const { return std::hypot(a, b); }
    double Hue() const {  // degrees
        const double h = std::atan2(b, a) * 180.0 / 3.14159265358979;
        return h < 0 ? h + 360 : h;
    }
};

TileShadeLab TileShadeOf(uint32_t px) {
    auto lin = [](double c) {
        c /= 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = lin(px & 0xFF), g = lin((px >> 8) & 0xFF), b = lin((px >> 16) & 0xFF);
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s, 1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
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
    WriteStage(1, {InTriples(tiles)});
    BuildScene();
    StartLevel();
    Engine::RunFrames(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TileBase* t = TileAt(c.tile.layer, c.tile.pos.x, c.tile.pos.y);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->IsFront(), c.front);
        EXPECT_EQ(t->faceRenderer()->color(), c.front ? t->onColor : t->offColor);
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
    WriteStage(1, {InTriples({Chained(-2, 0, 0, eTile::Tile_01, second), Chained(-1, 0, 0, eTile::Tile_02, first),
                    Tile(-1, 0.5f, 1, eTile::Tile_03),  // covers the second only
                    Chained(3, 0, 0, eTile::Tile_04, TileKey(0, {9, 9})), Tile(3, 3, 0, eTile::Tile_05)})});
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
    WriteStage(1, {InTriples({key, Tile(3, -2, 0, eTile::Tile_02, eCharacteristic::Locked), Tile(-3, 3, 0, eTile::Tile_03)})});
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
    WriteStage(1, {InTriples({Tile(0, 0, 0, eTile::Tile_01)})});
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
    WriteStage(1, {InTriples({Tile(0, 0, 0, eTile::Tile_01)})});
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

TEST_F(TileTest, ACoveredKindKeepsItsColourAndStillReadsAsNotFree) {
    WriteStage(1, {InTriples({Tile(0, 0, 0, eTile::Tile_01)})});
    BuildScene();
    StartLevel();
    const Color covered = TileAt(0, 0, 0)->offColor;

    TileTintPicture body;
    ASSERT_TRUE(TileTintLoad("TileSprites/None", body));
    const uint32_t mid = body.px[static_cast<size_t>(body.h / 2) * body.w + body.w / 2];
    const TileTintRgb face{double(ImageFile::R(mid)), double(ImageFile::G(mid)), double(ImageFile::B(mid))};
    // The body visibly darker than a free one: the tile is not free yet.
    EXPECT_LT(face.Tinted(covered).Luma() / face.Luma(), 0.9) << "a covered tile looks like a free one";

    std::vector<std::string> kinds{"TileSprites/Coin"};
    for (int k = 1; k <= 12; ++k) kinds.push_back(fmt::format("TileSprites/Tile_{:02d}", k));
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        TileTintPicture p;
        ASSERT_TRUE(TileTintLoad(kind, p));
        const TileTintRgb front = TileTintSymbolColour(p, body);
        ASSERT_GT(front.Luma(), 0);
        const TileTintRgb dim = front.Tinted(covered);
        // Light enough that yellow stays yellow and red stays red (a heavy shade turns them olive
        // and brown), dim enough to tell it from a free tile.
        EXPECT_GE(dim.Luma() / front.Luma(), 0.72);
        EXPECT_LE(dim.Luma() / front.Luma(), 0.9);
        if (front.Saturation() > 0.2) {
            const double shift = std::fabs(dim.Hue() - front.Hue());
            EXPECT_LE(std::min(shift, 360 - shift), 8.0) << "the kind's hue moves";
            EXPECT_GE(dim.Saturation(), front.Saturation() * 0.85) << "the kind's colour washes out";
        }
    }
}

TEST_F(TileTest, AnOverlayTakesItsTilesTintAndDrawsWithItsTile) {
    WriteSprite("Sprites/CharacteristicSprites/Chained");
    WriteSprite("Sprites/CharacteristicSprites/Locked");
    const TileKey left(0, {-3, 0}), right(0, {-2, 0});
    TileData key = Tile(0, 3, 0, eTile::Tile_06);
    key.relatedTileKeyList = {TileKey(0, {2, 0})};
    WriteStage(1, {InTriples({Chained(-3, 0, 0, eTile::Tile_01, right), Chained(-2, 0, 0, eTile::Tile_02, left),
                    Tile(-2, -0.5f, 0, eTile::Tile_03),  // below the right one on its layer: covers it
                    Tile(2, 0, 0, eTile::Tile_04, eCharacteristic::Locked),
                    Tile(2, -0.5f, 0, eTile::Tile_05),  // covers the locked tile
                    key})});
    BuildScene();
    StartLevel();
    RunSeconds(0.6f);
    ASSERT_EQ(gm->tileList.size(), 6u + 12u) << "(with the twelve that make up the triples)";
    struct Case {
        const char* name;
        TileBase* tile;
        TileBase* cover;
    };
    const Case cases[] = {
        {"the chain of a covered chained tile", TileAt(0, -2, 0), TileAt(0, -2, -0.5f)},
        {"the lock of a covered locked tile", TileAt(0, 2, 0), TileAt(0, 2, -0.5f)},
    };
    const std::vector<SpriteRenderer*>& drawn = WorldRenderer::SortedRenderers();
    auto at = [&](const SpriteRenderer* r) { return std::find(drawn.begin(), drawn.end(), r) - drawn.begin(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.tile->IsFront());
        EXPECT_EQ(c.tile->overlayColor(), Color::white()) << "shown";
        EXPECT_EQ(c.tile->overlayRenderer()->color(), c.tile->offColor) << "dimmed with its tile";
        EXPECT_EQ(at(c.tile->coveredRenderer()), at(c.tile->faceRenderer()) + 1) << "the covered picture on its face";
        EXPECT_EQ(at(c.tile->overlayRenderer()), at(c.tile->coveredRenderer()) + 1) << "drawn right after its own face";
        EXPECT_GT(at(c.cover->faceRenderer()), at(c.tile->overlayRenderer())) << "the tile in front covers it";
    }
    EXPECT_EQ(TileAt(0, -3, 0)->overlayRenderer()->color(), Color::white()) << "a free tile's chain is bright";

    // Hidden and shown again (as the shuffle does), the overlay comes back with its tile's tint.
    for (const Case& c : cases) c.tile->SetCharacteristicColor(Color::clear(), 0.25f);
    RunSeconds(0.3f);
    for (const Case& c : cases) EXPECT_EQ(c.tile->overlayRenderer()->color().a, 0.0f) << c.name;
    for (const Case& c : cases) c.tile->SetCharacteristicColor(Color::white(), 0.25f);
    RunSeconds(0.3f);
    for (const Case& c : cases) EXPECT_EQ(c.tile->overlayRenderer()->color(), c.tile->offColor) << c.name;

    // Freed, the overlay brightens along with the face, frame by frame.
    for (const Case& c : cases) gm->TakeTile(c.cover);
    RunSeconds(0.2f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.tile->IsFront());
        const Color face = c.tile->faceRenderer()->color();
        EXPECT_NE(face, c.tile->offColor) << "half way through the tint";
        EXPECT_EQ(c.tile->overlayRenderer()->color(), face);
    }
    RunSeconds(0.4f);
    for (const Case& c : cases) EXPECT_EQ(c.tile->overlayRenderer()->color(), Color::white()) << c.name;
}

// Drawn on a full-size screen: each kind once free and once covered by the tile below it on its
// layer, so the covered one shows its upper half. The free face's dominant colour (the most common
// hue among its coloured pixels) is measured at the same spots of both.
TEST_F(TileTest, ACoveredTileIsTheSameColourOnlyDarkerForEveryKind) {
    ASSERT_TRUE(Display::OpenOffscreen(1080, 1920));
    Resources::SetRoot(TN_DEFAULT_ASSETS_DIR);  // the shipped tile pictures; the stages stay the test's
    struct Kind {
        const char* name;
        TileData free, covered;
    };
    std::vector<Kind> kinds;
    std::vector<TileData> tiles;
    for (int k = 0; k <= 12; ++k) {
        const float x = -3.0f + static_cast<float>(k % 7);
        const float top = k < 7 ? 5.0f : -1.0f;
        auto make = [&](float y) {
            TileData d = k == 12 ? Coin(x, y) : Tile(x, y, 0, static_cast<eTile>(k + 1));
            return d;
        };
        kinds.push_back({k == 12 ? "Coin" : "Tile", make(top), make(top - 3.5f)});
        tiles.push_back(kinds.back().free);
        tiles.push_back(kinds.back().covered);
        tiles.push_back(make(top - 4.0f));  // the cover, on the covered tile's lower half
    }
    WriteStage(1, {InTriples(tiles)});
    BuildScene();
    StartLevel();
    RunSeconds(1.0f);
    RenderPipeline::RenderFrame();
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(RenderPipeline::ReadPixels(px, w, h));
    Camera* cam = Camera::main();
    auto at = [&](float wx, float wy) {
        const Vector3 p = cam->WorldToScreenPoint({wx, wy, 0});
        const int x = static_cast<int>(p.x), y = h - 1 - static_cast<int>(p.y);
        return x >= 0 && y >= 0 && x < w && y < h ? px[static_cast<size_t>(y) * w + x] : 0u;
    };
    for (size_t k = 0; k < kinds.size(); ++k) {
        const Kind& kind = kinds[k];
        SCOPED_TRACE(k == 12 ? std::string("Coin") : fmt::format("Tile_{:02d}", k + 1));
        const TileBase* covered = TileAt(0, kind.covered.pos.x, kind.covered.pos.y);
        ASSERT_NE(covered, nullptr);
        ASSERT_FALSE(covered->IsFront());
        ASSERT_TRUE(TileAt(0, kind.free.pos.x, kind.free.pos.y)->IsFront());
        // The upper half of the face (the cover's edge lies at the centre), inside the rounded rim.
        std::vector<std::pair<TileShadeLab, TileShadeLab>> spots;
        for (float dy = 0.08f; dy <= 0.40f; dy += 0.01f)
            for (float dx = -0.38f; dx <= 0.38f; dx += 0.01f)
                spots.push_back({TileShadeOf(at(kind.free.pos.x + dx, kind.free.pos.y + dy)),
                                 TileShadeOf(at(kind.covered.pos.x + dx, kind.covered.pos.y + dy))});
        // The symbol's pixels: coloured, and not the pale cream of the body around it.
        auto symbol = [](const TileShadeLab& p) { return p.Chroma() > 0.02 && !(p.L > 0.9 && p.Chroma() < 0.05); };
        int bins[36] = {};
        for (const auto& [f, c] : spots)
            if (symbol(f)) ++bins[static_cast<int>(f.Hue() / 10) % 36];
        const int dominant = static_cast<int>(std::max_element(std::begin(bins), std::end(bins)) - std::begin(bins));
        ASSERT_GT(bins[dominant], 20) << "the face shows a colour";
        TileShadeLab f, c;
        double n = 0;
        for (const auto& [fp, cp] : spots) {
            if (!symbol(fp) || static_cast<int>(fp.Hue() / 10) % 36 != dominant) continue;
            f.L += fp.L, f.a += fp.a, f.b += fp.b;
            c.L += cp.L, c.a += cp.a, c.b += cp.b;
            n += 1;
        }
        f = {f.L / n, f.a / n, f.b / n};
        c = {c.L / n, c.a / n, c.b / n};
        const double shift = std::fabs(c.Hue() - f.Hue());
        EXPECT_LE(std::min(shift, 360 - shift), 8.0) << "the kind's hue moves";
        EXPECT_GE(c.Chroma(), 0.85 * f.Chroma()) << "the kind's colour washes out";
        EXPECT_GE(c.L, 0.65 * f.L) << "too dark to tell the kind";
        EXPECT_LE(c.L, 0.80 * f.L) << "a covered tile looks like a free one";
    }
}

// A fade still running when the overlay is asked for another one must not outlive it: it would pull
// the lock back towards clear on settled frames and, ending, take its picture away.
TEST_F(TileTest, ALockShownAgainWhileAnOlderFadeRunsSettlesOpaqueAndKeepsItsPicture) {
    WriteSprite("Sprites/CharacteristicSprites/Locked");
    struct Case {
        const char* name;
        std::function<void(TileBase*)> interrupt;  // starts a fade, then asks for the lock again
    };
    const Case cases[] = {
        {"handed out by the pool while its lock was fading out",
         [this](TileBase* t) {
             t->LoseCharacteristic(nullptr);
             RunSeconds(0.1f);
             t->Spawned();
             t->tileData->eChar = eCharacteristic::Locked;
             t->SetCharSprite();
         }},
        {"shown again by a short shuffle before its hiding ended",
         [this](TileBase* t) {
             t->SetCharacteristicColor(Color::clear(), 0.25f);
             RunSeconds(0.1f);
             t->SetCharacteristicColor(Color::white(), 0.25f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TileData key = Tile(2, -2, 0, eTile::Tile_01);
        key.relatedTileKeyList = {TileKey(0, {3, -2})};
        WriteStage(1, {InTriples({key, Tile(3, -2, 0, eTile::Tile_02, eCharacteristic::Locked), Tile(-3, 3, 0, eTile::Tile_03)})});
        BuildScene();
        StartLevel();
        RunSeconds(1.0f);
        TileBase* locked = TileAt(0, 3, -2);
        ASSERT_NE(locked, nullptr);
        c.interrupt(locked);
        RunSeconds(0.55f);
        for (int frame = 0; frame < 60; ++frame) {
            Engine::RunFrames(1);
            ASSERT_EQ(locked->overlayRenderer()->color(), Color::white()) << "settled frame " << frame;
            ASSERT_NE(locked->overlayRenderer()->sprite, nullptr) << "settled frame " << frame;
        }
        tn::test::ResetWorld();
        SetUp();
    }
}

// The chain and the lock as drawn at 48 px (a tile on a small phone): solid shapes, no see-through
// parts inside them, a gold padlock that fills much of the tile, steel links with a darker outline.
TEST(TileOverlayArtTest, TheChainAndTheLockAreSolidAndReadAtFortyEightPixels) {
    Resources::SetRoot(TN_DEFAULT_ASSETS_DIR);
    Sprite::ClearCache();
    constexpr int kSide = 48;
    struct Case {
        const char* sprite;
        double minCover;  // share of the tile the shape covers, opaque
    };
    const Case cases[] = {{"Locked", 0.35}, {"Chained", 0.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        SpriteRef s = Sprite::Load(std::string("Sprites/CharacteristicSprites/") + c.sprite);
        ASSERT_NE(s, nullptr);
        std::vector<uint32_t> px;
        ASSERT_TRUE(s->PixelsForSize(kSide, kSide, px));
        auto alpha = [&](int x, int y) { return x < 0 || y < 0 || x >= kSide || y >= kSide ? 0u : px[y * kSide + x] >> 24; };
        int opaque = 0, seeThrough = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const uint32_t a = alpha(x, y);
                if (a == 255) ++opaque;
                // Partly clear two pixels deep into the shape every way: a veil or a ghost, not an edge.
                bool inside = true;
                for (int d = 1; d <= 2; ++d)
                    inside = inside && alpha(x - d, y) > 0 && alpha(x + d, y) > 0 && alpha(x, y - d) > 0 && alpha(x, y + d) > 0;
                if (a > 0 && a < 200 && inside) ++seeThrough;
            }
        EXPECT_GE(opaque, c.minCover * kSide * kSide) << "too small to read";
        EXPECT_LE(seeThrough, opaque / 50) << "see-through inside the shape";
        const double reach = 1.0 / 128.0 * kSide;  // art units to pixels
        auto at = [&](double ax, double ay) { return px[static_cast<int>(ay * reach) * kSide + static_cast<int>(ax * reach)]; };
        if (std::string(c.sprite) == "Locked") {
            const uint32_t body = at(44, 88);  // the gold body beside the keyhole
            EXPECT_EQ(ImageFile::A(body), 255);
            EXPECT_GT(ImageFile::R(body), 200);
            EXPECT_GT(ImageFile::R(body), ImageFile::B(body) + 100) << "gold, not grey";
            EXPECT_GT(ImageFile::G(body), ImageFile::B(body) + 60);
        } else {
            const uint32_t link = at(40, 45), rim = at(40, 35.5);  // a link's top, its outline above it
            EXPECT_EQ(ImageFile::A(link), 255);
            EXPECT_EQ(ImageFile::A(rim), 255);
            const auto luma = [](uint32_t p) { return 0.2126 * ImageFile::R(p) + 0.7152 * ImageFile::G(p) + 0.0722 * ImageFile::B(p); };
            EXPECT_LT(luma(rim), luma(link) * 0.6) << "the outline a darker shade of the link";
            EXPECT_GT(luma(link), 110) << "the link itself a clear mid-tone";
        }
    }
    Resources::SetRoot(TN_DEFAULT_ASSETS_DIR);
}
