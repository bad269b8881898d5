/*
 * Draws small scenes with known colours and checks single pixels or counts of them, from
 * placement, draw order and flipping to shadows and dissolving. Most tests write an SVG or PNG
 * into the overlay folder, make a camera and sprites, call Frame() and then look at the result by
 * screen or world position. Those positions assume the default camera at the origin, 40 px to the
 * unit, with a view 5 units wide and 10 high. Several tests change a scene that has already been
 * drawn, so a stale cached result would fail them.
 */
#include "engine/render/RenderFixture.h"

#include "core/Transform.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tn::test {
namespace {

constexpr Rgb kSpriteRed{255, 0, 0}, kSpriteGreen{0, 255, 0}, kSpriteBlue{0, 0, 255}, kSpriteBlack{0, 0, 0};

using SpriteRendering = RenderTest;

// Distinct channels in distinct places: a swapped channel order or a flipped y shows up here.
TEST_F(SpriteRendering, ColoursLandWhereTheWorldPutsThem) {
    MakeCamera();
    struct Case { const char* fill; Rgb expect; Vector3 at; };
    // Each square is one unit wide and they neither overlap nor leave the view, which reaches 2.5
    // units to each side. The last colour has three different channel values, so any swap of two
    // channels changes it.
    const Case cases[] = {
        {"#ff0000", kSpriteRed, {0, 4, 0}},        // near the top of the view
        {"#00ff00", kSpriteGreen, {-1.5f, -4, 0}}, // bottom left
        {"#0000ff", kSpriteBlue, {1.5f, 0, 0}},    // right, middle
        {"#ffa040", {255, 160, 64}, {-1.5f, 1.5f, 0}},
    };
    int i = 0;
    for (const Case& c : cases) {
        std::string id = std::to_string(i++);
        MakeSprite("s" + id, WriteSquareSvg("sq" + id, c.fill), c.at);
    }
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        EXPECT_EQ(AtWorld(c.at.x, c.at.y), c.expect);
    }
    // y up: the sprite at world y = 4 covers screen rows 340..380, near the top of the image.
    EXPECT_EQ(At(100, 360), kSpriteRed);
    // About where the red square would land if y were upside down.
    EXPECT_EQ(At(100, 40), kSpriteBlack);
    EXPECT_EQ(AtWorld(0, -2), kSpriteBlack);
}

TEST_F(SpriteRendering, ScreenshotIsAPngOfTheFrameSize) {
    MakeCamera();
    MakeSprite("s", WriteSquareSvg("sq", "#0000ff"), {0, 4, 0});
    Engine::Step();
    std::string path = dir / "shot.png";
    ASSERT_TRUE(RenderPipeline::SaveScreenshot(path));

    // Binary mode matters: text mode on Windows would turn the signature's carriage return and
    // line feed into one character.
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 8u);
    // The fixed signature that opens a PNG file.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    int w = 0, h = 0;
    std::vector<uint32_t> png;
    ASSERT_TRUE(ImageFile::Load(path, w, h, png));
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // Rows in the loaded image run from the top, so row 40 is y = 359 on the screen, inside the
    // blue square's 340 to 380.
    uint32_t top = png[40 * kWidth + 100];
    EXPECT_EQ((Rgb{ImageFile::R(top), ImageFile::G(top), ImageFile::B(top)}), kSpriteBlue);
}

TEST_F(SpriteRendering, PngSpritesKeepTheirChannels) {
    std::vector<uint32_t> px(8 * 8, ImageFile::Pack(255, 0, 0));
    // Row 0 is the top of the image, so rows 4 to 7 are its lower half.
    for (int y = 4; y < 8; ++y)
        for (int x = 0; x < 8; ++x) px[y * 8 + x] = ImageFile::Pack(0, 0, 255);  // lower half blue
    // This file is written by SavePng and not by the directory helper, so its folder is made here
    // first.
    std::filesystem::create_directories(dir / "Sprites");
    ASSERT_TRUE(ImageFile::SavePng(dir / "Sprites/halves.png", px.data(), 8, 8));
    MakeCamera();
    SpriteRenderer* sr = MakeSprite("s", "Sprites/halves", {0, 0, 0});
    ASSERT_TRUE(sr->sprite);
    // Two units are 80 px, so the samples at half a unit sit 20 px from the line between the
    // colours, clear of any smoothing there.
    sr->size = {2, 2};
    Frame();
    EXPECT_EQ(AtWorld(0, 0.5f), kSpriteRed);
    EXPECT_EQ(AtWorld(0, -0.5f), kSpriteBlue);
}

// Two overlapping squares: which colour is on top.
TEST_F(SpriteRendering, SortingOrderThenHierarchyDecidesWhatIsOnTop) {
    struct Case {
        const char* name;
        int redOrder, blueOrder;
        bool blueIsChildOfRed;
        bool redCreatedLast;
        Rgb top;
    };
    // The first two cases set sortingOrder against the order of creation or hierarchy and the rest
    // tie it, which leaves the hierarchy to decide. No case asks for both a child and red created
    // last, because the parent has to exist before its child.
    const Case cases[] = {
        {"higher sortingOrder wins over creation", 5, 1, false, false, kSpriteRed},
        {"higher sortingOrder wins over hierarchy", 0, -1, true, false, kSpriteRed},
        {"tie: the later sibling is on top", 0, 0, false, false, kSpriteBlue},
        {"tie: the later sibling is on top (other way)", 0, 0, false, true, kSpriteRed},
        {"tie: a child draws over its parent", 0, 0, true, false, kSpriteBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case ended in Engine::Shutdown(), so the surface is opened again before a
        // new scene is built.
        Display::OpenOffscreen(kWidth, kHeight);
        MakeCamera();
        std::string red = WriteSquareSvg("red", "#ff0000"), blue = WriteSquareSvg("blue", "#0000ff");
        if (c.redCreatedLast) {
            MakeSprite("blue", blue, {0, 0, 0}, nullptr, c.blueOrder);
            MakeSprite("red", red, {0, 0, 0}, nullptr, c.redOrder);
        } else {
            SpriteRenderer* r = MakeSprite("red", red, {0, 0, 0}, nullptr, c.redOrder);
            MakeSprite("blue", blue, {0, 0, 0}, c.blueIsChildOfRed ? r->transform() : nullptr, c.blueOrder);
        }
        Frame();
        EXPECT_EQ(AtWorld(0, 0), c.top);
        Engine::Shutdown();
    }
}

// The draw order is cached: changes after the first frame must still take effect.
TEST_F(SpriteRendering, DrawOrderFollowsChangesAfterTheFirstFrame) {
    MakeCamera();
    SpriteRenderer* r = MakeSprite("red", WriteSquareSvg("red", "#ff0000"), {0, 0, 0});
    SpriteRenderer* b = MakeSprite("blue", WriteSquareSvg("blue", "#0000ff"), {0, 0, 0});
    Frame();
    EXPECT_EQ(AtWorld(0, 0), kSpriteBlue);

    // Assigned directly on the renderer, with no call that announces the change, and the next
    // frame must still notice it.
    r->sortingOrder = 3;
    Frame();
    EXPECT_EQ(AtWorld(0, 0), kSpriteRed) << "sortingOrder raised";

    // Back to a tie at 0, so that only the sibling order can decide; with blue moved to the front,
    // red is the later one and ends on top.
    r->sortingOrder = 0;
    b->transform()->SetAsFirstSibling();
    Frame();
    EXPECT_EQ(AtWorld(0, 0), kSpriteRed) << "blue moved before red in the hierarchy";

    // Also at order 0, and created last, so it wins the tie against both.
    SpriteRenderer* g = MakeSprite("green", WriteSquareSvg("green", "#00ff00"), {0, 0, 0});
    Frame();
    EXPECT_EQ(AtWorld(0, 0), kSpriteGreen) << "a new renderer";

    g->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(AtWorld(0, 0), kSpriteRed) << "an inactive object";

    // From here r must not be used any more. Green is still inactive, so blue is the only square
    // left to draw.
    Object::Destroy(r->gameObject());
    Frame();
    EXPECT_EQ(AtWorld(0, 0), kSpriteBlue) << "a destroyed object";
}

// At any sub-pixel position a sprite covers exactly its drawn size (no stretched edge column).
TEST_F(SpriteRendering, FractionalPositionsKeepTheDrawnSize) {
    MakeCamera();
    SpriteRenderer* sr = MakeSprite("s", WriteSquareSvg("sq", "#ff0000"), {0, 0, 0});
    sr->size = {1.01f, 1.01f};  // 40.4 px: rasterised at 40
    // Offsets in pixels, divided by 40 to give world units. They include 0.5 and 1.5, where
    // rounding the two edges separately could make the sprite a pixel wider or narrower.
    for (float offsetPx : {0.0f, 0.3f, 0.5f, 0.7f, 1.5f}) {
        SCOPED_TRACE(offsetPx);
        sr->transform()->SetPosition({offsetPx / 40, offsetPx / 40, 0});
        Frame();
        int columns = 0, rows = 0;
        // Counts only pure red along a line through the middle: a stretched sprite gives more than
        // 40, and an edge blended with the background gives fewer.
        for (int x = 0; x < kWidth; ++x) columns += At(x, 200) == kSpriteRed;
        for (int y = 0; y < kHeight; ++y) rows += At(100, y) == kSpriteRed;
        EXPECT_EQ(columns, 40);
        EXPECT_EQ(rows, 40);
    }
}

TEST_F(SpriteRendering, RotatedSpriteCoversTheRotatedShape) {
    MakeCamera();
    SpriteRenderer* sr = MakeSprite("bar", WriteSquareSvg("bar", "#00ff00"), {0, 0, 0});
    // Turned by 45 degrees, the bar reaches 2 units along the diagonal, so (1, 1), about 1.41 from
    // the centre, is on it. (1.5, 0) lies about 1.06 from the axis, far beyond the bar's half
    // thickness of 0.25.
    sr->size = {4, 0.5f};  // a long thin bar
    sr->transform()->SetLocalEulerAngles({0, 0, 45});
    Frame();
    EXPECT_EQ(AtWorld(1, 1), kSpriteGreen) << "on the rotated bar's axis";
    EXPECT_EQ(AtWorld(-1, -1), kSpriteGreen);
    EXPECT_EQ(AtWorld(1.5f, 0), kSpriteBlack) << "where the unrotated bar would be";
    EXPECT_EQ(AtWorld(-1, 1), kSpriteBlack) << "the other diagonal";
}

TEST_F(SpriteRendering, FlipMirrorsTheImage) {
    std::vector<uint32_t> px(8 * 8, ImageFile::Pack(255, 0, 0));
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x) px[y * 8 + x] = ImageFile::Pack(0, 0, 255);  // right half blue
    MakeCamera();
    GameObject* go = GameObject::Create("s");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::FromPixels("halves", px.data(), 8, 8);
    sr->size = {2, 2};
    Frame();
    EXPECT_EQ(AtWorld(-0.5f, 0), kSpriteRed);
    EXPECT_EQ(AtWorld(0.5f, 0), kSpriteBlue);
    // Flipped after a frame has been drawn, so the mirrored picture must replace the one already
    // made for this sprite.
    sr->flipX = true;
    Frame();
    EXPECT_EQ(AtWorld(-0.5f, 0), kSpriteBlue);
    EXPECT_EQ(AtWorld(0.5f, 0), kSpriteRed);
}

TEST_F(SpriteRendering, ColourTintsAndCullingMaskFilters) {
    Camera* cam = MakeCamera();
    SpriteRenderer* white = MakeSprite("w", WriteSquareSvg("white", "#ffffff"), {0, 2, 0});
    // The tint multiplies the image, and white times red is red.
    white->SetColor(Color(1, 0, 0, 1));
    SpriteRenderer* hidden = MakeSprite("h", WriteSquareSvg("white2", "#ffffff"), {0, -2, 0});
    hidden->gameObject()->layer = 5;
    // Every layer but 5 stays visible. The hidden sprite is white, so black at its place can only
    // mean that it was not drawn.
    cam->cullingMask = ~(1u << 5);
    Frame();
    EXPECT_EQ(AtWorld(0, 2), kSpriteRed);
    EXPECT_EQ(AtWorld(0, -2), kSpriteBlack);
}

TEST_F(SpriteRendering, MissingSpriteIsNullAndDrawsNothing) {
    MakeCamera();
    SpriteRenderer* sr = MakeSprite("s", "Sprites/DoesNotExist", {0, 0, 0});
    // Asked through the renderer and by a direct load, so a repeated request for a missing sprite
    // must give null as well.
    EXPECT_EQ(sr->sprite, nullptr);
    EXPECT_EQ(Sprite::Load("Sprites/DoesNotExist"), nullptr);
    Frame();
    EXPECT_EQ(AtWorld(0, 0), kSpriteBlack);
}

TEST_F(SpriteRendering, CastShadowsDarkenBelowRightOnly) {
    // Both backgrounds are white because a shadow on the usual black would not show.
    RenderPipeline::clearColor = Color(1, 1, 1, 1);
    Camera* cam = MakeCamera();
    cam->backgroundColor = Color(1, 1, 1, 1);
    SpriteRenderer* sr = MakeSprite("s", WriteSquareSvg("sq", "#0000ff", 200), {0, 0, 0});
    sr->castShadows = true;
    Frame();
    // The square spans -1..1; just outside its bottom-right corner lies the shadow, the top-left stays clear.
    Rgb belowRight = AtWorld(1.08f, -1.08f), aboveLeft = AtWorld(-1.08f, 1.08f);
    EXPECT_LT(belowRight.r, 235) << belowRight;
    EXPECT_EQ(aboveLeft, (Rgb{255, 255, 255}));
}

// Fraction of the sprite's pixels that show the background.
double HiddenFraction(const std::vector<uint32_t>& pixels, int width, int x0, int y0, int size) {
    // Black counts as hidden, so this works only for a sprite without black of its own on a black
    // background. The start row is counted from the top, unlike in At().
    int hidden = 0;
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x) {
            uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            if (ImageFile::R(p) == 0 && ImageFile::G(p) == 0 && ImageFile::B(p) == 0) ++hidden;
        }
    return static_cast<double>(hidden) / (size * size);
}

TEST_F(SpriteRendering, DissolveHidesPixelsBelowTheThreshold) {
    struct Case { float isDissolving, threshold, minHidden, maxHidden; };
    // The noise is not perfectly even, so the hidden share may be 0.1 away from the threshold. The
    // ends are exact: noise is at least 0 and below 1, so threshold 0 hides nothing and 1 hides
    // everything.
    const Case cases[] = {
        {1, 0.0f, 0.0f, 0.0f},
        {1, 0.5f, 0.40f, 0.60f},
        {1, 1.0f, 1.0f, 1.0f},
        {0, 0.5f, 0.0f, 0.0f},  // not dissolving: the threshold is ignored
        {1, 0.25f, 0.15f, 0.35f},
    };
    MakeCamera();
    SpriteRenderer* sr = MakeSprite("s", WriteSquareSvg("sq", "#0000ff", 400), {0, 0, 0});  // 4 units: 160 px
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dissolving " << c.isDissolving << " threshold " << c.threshold);
        // Both values are set anew for each case on the same sprite, so nothing carries over and
        // each frame must pick up the changed material.
        sr->material.SetFloat("_IsDissolving", c.isDissolving);
        sr->material.SetFloat("_Dissolve", c.threshold);
        Frame();
        // The 160 px square is centred in 200 x 400: it starts at (200 - 160) / 2 = 20 and (400 -
        // 160) / 2 = 120.
        double hidden = HiddenFraction(pixels, kWidth, 20, 120, 160);
        EXPECT_GE(hidden, c.minHidden);
        EXPECT_LE(hidden, c.maxHidden);
    }
}

TEST_F(SpriteRendering, DissolveEdgeGlowsWarm) {
    MakeCamera();
    SpriteRenderer* sr = MakeSprite("s", WriteSquareSvg("sq", "#0000ff", 400), {0, 0, 0});
    sr->material.SetFloat("_IsDissolving", 1);
    sr->material.SetFloat("_Dissolve", 0.5f);
    Frame();
    int glowing = 0;
    for (int y = 120; y < 280; ++y)
        for (int x = 20; x < 180; ++x) {
            Rgb c = At(x, y);
            // The sprite is pure blue on black, so strong red and green together can only come
            // from the glow.
            if (c.r > 200 && c.g > 180) ++glowing;
        }
    // One percent of the square's 25600 pixels, which is 256.
    EXPECT_GT(glowing, 160 * 160 / 100) << "a visible warm band along the cut";
}

// Plain TEST without the fixture, since the noise is a pure function of its two coordinates and
// needs no display.
TEST(SpriteEffectsNoise, IsTileableAndDeterministic) {
    for (float u : {0.0f, 0.13f, 0.5f, 0.91f})
        for (float v : {0.0f, 0.37f, 0.77f}) {
            float n = SpriteEffects::Noise(u, v);
            EXPECT_GE(n, 0.0f);
            EXPECT_LT(n, 1.0f);
            // Adding 1 costs a float some of its last digits, so the values are compared with a
            // small tolerance; the next check goes below zero, where the pattern must repeat as
            // well.
            EXPECT_NEAR(SpriteEffects::Noise(u + 1, v), n, 1e-4f);
            EXPECT_NEAR(SpriteEffects::Noise(u, v - 1), n, 1e-4f);
        }
    // The two points are only 0.001 apart across the wrap, so a jump in value here would be a
    // visible seam between tiles.
    EXPECT_NEAR(SpriteEffects::Noise(0.999f, 0.5f), SpriteEffects::Noise(0.0f, 0.5f), 0.05f) << "no seam at the wrap";
}

} // namespace
} // namespace tn::test
