/*
 * Draws through the overlay hook on a 200x400 offscreen backend and compares single pixels with
 * colours worked out by hand, then checks the window layout arithmetic with plain tables. A
 * drawing test sets RenderPipeline::drawOverlay, calls Frame() to step the engine and copy the
 * image into the fixture, clears the hook and samples with At(), whose y runs upward. The hook is
 * set outside the test body's own scope, so it has to be cleared before whatever its lambda refers
 * to goes away. The WindowLayout tests need no backend and use no fixture.
 */
#include "engine/render/RenderFixture.h"

#include "core/Screen.h"
#include "render/WindowLayout.h"

namespace tn::test {
namespace {

using GraphicsDrawing = RenderTest;

// Rounds to nearest instead of truncating, so 0.5 gives 127.5 and then 128. Meant for channels in
// 0..1, as nothing here clamps the result.
int ToByte(float v) { return static_cast<int>(std::lround(v * 255)); }

TEST_F(GraphicsDrawing, BackendSetsScreenAndAvailability) {
    EXPECT_TRUE(Graphics::IsAvailable());
    EXPECT_EQ(Screen::width(), kWidth);
    EXPECT_EQ(Graphics::height(), kHeight);
    // Replaces the offscreen backend that SetUp opened. From here on there is no image, so both
    // read-back calls have to report failure instead of returning stale pixels.
    Display::OpenNull();
    EXPECT_FALSE(Graphics::IsAvailable());
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    EXPECT_FALSE(RenderPipeline::ReadPixels(px, w, h));
    EXPECT_FALSE(RenderPipeline::SaveScreenshot(dir / "none.png"));
    Engine::Step();  // drawing with the null backend is a no-op, not a crash
}

TEST_F(GraphicsDrawing, FillRectIsYUpAndClipsNest) {
    RenderPipeline::drawOverlay = [] {
        Graphics::FillRect(Rect(0, 0, 50, 50), Color(1, 0, 0, 1));  // bottom-left corner
        Graphics::PushClipRect(Rect(100, 100, 80, 200));
        Graphics::PushClipRect(Rect(0, 250, 200, 150));  // intersection: x 100..180, y 250..300
        // This fill and the blue one below cover the whole 200x400 screen, so the clip stack alone
        // decides which pixels change.
        Graphics::FillRect(Rect(0, 0, 200, 400), Color(0, 1, 0, 1));
        Graphics::PopClipRect();
        Graphics::PushClipRect(Rect(0, 0, 10, 10));      // disjoint from the outer clip: nothing
        Graphics::FillRect(Rect(0, 0, 200, 400), Color(0, 0, 1, 1));
        // Each push needs its own pop. This one and the next leave the stack empty, so no clip
        // leaks into later drawing.
        Graphics::PopClipRect();
        Graphics::PopClipRect();
    };
    Frame();
    RenderPipeline::drawOverlay = nullptr;
    EXPECT_EQ(At(10, 10), (Rgb{255, 0, 0})) << "y up: the bottom rows of the image";
    // At() maps y = 390 to image row 400 - 1 - 390 = 9. With y pointing down, the red square would
    // cover rows 0 to 49 and this pixel would be red.
    EXPECT_EQ(At(10, 390), (Rgb{0, 0, 0}));
    EXPECT_EQ(At(140, 275), (Rgb{0, 255, 0})) << "inside both clips";
    EXPECT_EQ(At(140, 320), (Rgb{0, 0, 0})) << "inside the outer clip only";
    EXPECT_EQ(At(60, 275), (Rgb{0, 0, 0})) << "inside the inner clip only";
    EXPECT_EQ(At(5, 5), (Rgb{255, 0, 0})) << "the disjoint clip drew nothing";
}

TEST_F(GraphicsDrawing, TexturesKeepChannelOrderAndBlend) {
    // Texels run row by row from the top: red and green above, blue and half-transparent white
    // below. Pure primaries make a swapped red and blue channel show up at once.
    const uint32_t px[4] = {ImageFile::Pack(255, 0, 0), ImageFile::Pack(0, 255, 0), ImageFile::Pack(0, 0, 255),
                            ImageFile::Pack(255, 255, 255, 128)};
    TextureRef tex = Graphics::CreateTexture(px, 2, 2);
    ASSERT_TRUE(tex);
    EXPECT_EQ(Graphics::TextureWidth(tex), 2);
    RenderPipeline::drawOverlay = [tex] {
        // 2x2 texels drawn as 100x100 px in the bottom-left corner: top row red, green.
        const Vector2 quad[4] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
        // Corners go bottom-left, top-left, top-right, bottom-right. The white tint multiplies by
        // one, so the texels arrive unchanged.
        Graphics::DrawTexture(tex, quad, Rect(0, 0, 1, 1), Color(1, 1, 1, 1));
        // Additive: a half-grey triangle list over black adds up.
        Vertex2D v[3] = {{{150, 300}, Color(0.5f, 0.5f, 0.5f, 1), {0, 0}},
                         {{200, 300}, Color(0.5f, 0.5f, 0.5f, 1), {0, 0}},
                         {{200, 400}, Color(0.5f, 0.5f, 0.5f, 1), {0, 0}}};
        int idx[3] = {0, 1, 2};
        // With no texture the vertex colours are drawn alone. The triangle is submitted twice
        // because one pass cannot tell the modes apart: ordinary blending at alpha 1 would leave
        // 0.5, adding gives 0.5 + 0.5 = 1.
        Graphics::DrawGeometry(nullptr, v, 3, idx, 3, BlendMode::Additive);
        Graphics::DrawGeometry(nullptr, v, 3, idx, 3, BlendMode::Additive);
    };
    Frame();
    RenderPipeline::drawOverlay = nullptr;
    // Every texel fills a 50x50 block, so 25 and 75 sample the middle of a block, away from its
    // neighbours.
    EXPECT_EQ(At(25, 75), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(75, 75), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(25, 25), (Rgb{0, 0, 255}));
    Rgb half = At(75, 25);  // white at alpha 128 over black
    EXPECT_NEAR(half.r, 128, 3);
    EXPECT_NEAR(half.b, 128, 3);
    // Inside the triangle: at x = 195 its slanted edge is at y = 300 + 45/50 * 100 = 390, well
    // above 305.
    Rgb added = At(195, 305);
    EXPECT_NEAR(added.g, 255, 3) << "two additive halves";
}

// Unscaled quads take the software backend's own blitter; scaled ones go through SDL. Both must blend
// the same way (straight alpha, tint multiplies), including the odd pixels at the end of a row.
TEST_F(GraphicsDrawing, UnscaledAndScaledQuadsBlendAlike) {
    struct Case { const char* name; uint32_t texel; Color tint; Color background; Rgb expect; };
    // Expected values are texel times tint, blended by the resulting alpha. Quarter yellow over
    // blue: alpha 64/255 is about 0.25, so red and green become 64 and blue keeps 255 - 64 = 191.
    // Half white tinted orange over black: red is 128, green half of that, 64.
    const Case cases[] = {
        {"half white over red", ImageFile::Pack(255, 255, 255, 128), Color(1, 1, 1, 1), Color(1, 0, 0, 1), {255, 128, 128}},
        {"opaque blue", ImageFile::Pack(0, 0, 255), Color(1, 1, 1, 1), Color(1, 0, 0, 1), {0, 0, 255}},
        {"white tinted green", ImageFile::Pack(255, 255, 255), Color(0, 1, 0, 1), Color(0, 0, 0, 1), {0, 255, 0}},
        {"white tinted orange", ImageFile::Pack(255, 255, 255, 128), Color(1, 0.5f, 0, 1), Color(0, 0, 0, 1), {128, 64, 0}},
        {"opaque at half tint alpha", ImageFile::Pack(0, 0, 255), Color(1, 1, 1, 0.5f), Color(1, 0, 0, 1), {127, 0, 128}},
        {"transparent", ImageFile::Pack(0, 255, 0, 0), Color(1, 1, 1, 1), Color(0, 0, 1, 1), {0, 0, 255}},
        {"quarter yellow over blue", ImageFile::Pack(255, 255, 0, 64), Color(1, 1, 1, 1), Color(0, 0, 1, 1), {64, 64, 191}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> px(41 * 41, c.texel);  // 41: not a multiple of the blitter's 4-pixel step
        TextureRef tex = Graphics::CreateTexture(px.data(), 41, 41);
        RenderPipeline::clearColor = c.background;
        // Captures the texture and the case by reference, and both end with the iteration. The
        // hook is therefore replaced before the next Frame() and cleared after the loop.
        RenderPipeline::drawOverlay = [&] {
            // From 10 to 51 is 41 pixels, one per texel. The second quad stretches the same 41
            // texels over 80 pixels, which makes it the scaled case.
            const Vector2 unscaled[4] = {{10, 10}, {10, 51}, {51, 51}, {51, 10}};
            Graphics::DrawTexture(tex, unscaled, Rect(0, 0, 1, 1), c.tint);
            const Vector2 scaled[4] = {{100, 10}, {100, 90}, {180, 90}, {180, 10}};
            Graphics::DrawTexture(tex, scaled, Rect(0, 0, 1, 1), c.tint);
            // The same quad as a triangle list (how images and glyph runs arrive).
            Vertex2D v[4] = {{{10, 100}, c.tint, {0, 1}}, {{10, 141}, c.tint, {0, 0}}, {{51, 141}, c.tint, {1, 0}}, {{51, 100}, c.tint, {1, 1}}};
            // Two triangles sharing the diagonal from corner 0 to corner 2. Pixels on that
            // diagonal must be blended once, or the translucent cases would come out too strong
            // there.
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            Graphics::DrawGeometry(tex, v, 4, idx, 6);
        };
        Frame();
        // In order: the middle of the unscaled quad, its last column (it covers x 10 to 50), the
        // scaled quad, and the last column of the triangle list.
        for (Rgb got : {At(30, 30), At(50, 30), At(140, 50), At(50, 120)}) {
            EXPECT_NEAR(got.r, c.expect.r, 2) << got;
            EXPECT_NEAR(got.g, c.expect.g, 2) << got;
            EXPECT_NEAR(got.b, c.expect.b, 2) << got;
        }
        EXPECT_EQ(At(52, 30), (Rgb{ToByte(c.background.r), ToByte(c.background.g), ToByte(c.background.b)}))
            << "nothing past the quad's right edge";
    }
    RenderPipeline::drawOverlay = nullptr;
}

TEST_F(GraphicsDrawing, UnscaledQuadsRespectTheClip) {
    // Texture and quad are both 60x60, which keeps this on the unscaled path. The two black
    // samples lie inside the quad but outside the clip's 20..40 square, one to its left and one
    // above it.
    std::vector<uint32_t> px(60 * 60, ImageFile::Pack(0, 255, 0));
    TextureRef tex = Graphics::CreateTexture(px.data(), 60, 60);
    RenderPipeline::drawOverlay = [&] {
        Graphics::PushClipRect(Rect(20, 20, 20, 20));
        const Vector2 quad[4] = {{0, 0}, {0, 60}, {60, 60}, {60, 0}};
        Graphics::DrawTexture(tex, quad, Rect(0, 0, 1, 1), Color(1, 1, 1, 1));
        Graphics::PopClipRect();
    };
    Frame();
    RenderPipeline::drawOverlay = nullptr;
    EXPECT_EQ(At(30, 30), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(10, 30), (Rgb{0, 0, 0}));
    EXPECT_EQ(At(30, 45), (Rgb{0, 0, 0}));
}

TEST_F(GraphicsDrawing, TexturesOfAClosedBackendAreNotDrawn) {
    const uint32_t red = ImageFile::Pack(255, 0, 0);
    TextureRef old = Graphics::CreateTexture(&red, 1, 1);
    // Opens a second backend while the texture reference from the first is still held. The size
    // stays the same because Frame() asserts it.
    ASSERT_TRUE(Display::OpenOffscreen(kWidth, kHeight));
    RenderPipeline::drawOverlay = [old] {
        const Vector2 quad[4] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
        Graphics::DrawTexture(old, quad, Rect(0, 0, 1, 1), Color(1, 1, 1, 1));
    };
    Frame();
    RenderPipeline::drawOverlay = nullptr;
    EXPECT_EQ(At(50, 50), (Rgb{0, 0, 0}));
}

TEST(WindowLayout, FitsThePortraitShapeInAnyWindow) {
    struct Case { int w, h; Rect expect; };
    // The largest 9:16 rectangle that fits, centred. For 1080x960 the height limits it: 960 * 9/16
    // = 540 wide, leaving (1080 - 540) / 2 = 270 on each side.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},
        {1080, 960, {270, 0, 540, 960}},   // too wide: bars left and right
        {540, 1200, {0, 120, 540, 960}},   // too tall: bars top and bottom
        {1080, 1920, {0, 0, 1080, 1920}},  // high-DPI drawable
    };
    for (const Case& c : cases) {
        Rect r = WindowLayout::Fit(c.w, c.h, 9.0f / 16.0f);
        EXPECT_EQ(r, c.expect) << c.w << "x" << c.h;
    }
}

TEST(WindowLayout, TheDrawingAreaCoversAWindowOfAnyShape) {
    struct Case { const char* name; int w, h; Rect expect; };
    // The height is the window's own and the width is at least 9/16 of it. For 540x1200 that is
    // 675, which is 135 too wide; half of it, -67.5, lands on -68. One pixel short of portrait
    // gives -0.5, which lands on -1.
    const Case cases[] = {
        {"portrait", 540, 960, {0, 0, 540, 960}},
        {"high-DPI portrait", 1080, 1920, {0, 0, 1080, 1920}},
        {"wider: drawn whole, more to the sides", 1080, 960, {0, 0, 1080, 960}},
        {"landscape", 1600, 900, {0, 0, 1600, 900}},
        {"narrower: full height, the sides cut evenly", 540, 1200, {-68, 0, 675, 1200}},
        {"a pixel short of portrait", 539, 960, {-1, 0, 540, 960}},
        {"empty", 0, 960, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Rect r = WindowLayout::Cover(c.w, c.h, 9.0f / 16.0f);
        EXPECT_EQ(r, c.expect) << c.name;
        // An empty window yields an empty area, whose height is not the window's and whose aspect
        // ratio would be 0/0.
        if (r.width <= 0) continue;
        // No bars: the area reaches every edge of the window, and keeps the canvas's height.
        EXPECT_LE(r.x, 0) << c.name;
        EXPECT_GE(r.x + r.width, c.w) << c.name;
        EXPECT_EQ(r.height, c.h) << c.name;
        EXPECT_GE(r.width / r.height, 9.0f / 16.0f - 1e-3f) << c.name;
    }
}

TEST(WindowLayout, WindowPointsBecomeDrawingAreaPixelsWithYUp) {
    struct Case { Vector2 point, window, drawable; Rect viewport; Vector2 expect; };
    // The point is scaled by drawable over window, shifted by the viewport's left edge, then
    // flipped within the viewport's height. With the 2x drawable, (100, 900) becomes (200, 1800)
    // and then y = 1920 - 1800 = 120. A negative left edge adds: 0 - (-68) = 68.
    const Case cases[] = {
        {{0, 0}, {540, 960}, {540, 960}, {0, 0, 540, 960}, {0, 960}},          // top-left -> y = height
        {{100, 900}, {540, 960}, {540, 960}, {0, 0, 540, 960}, {100, 60}},
        {{100, 900}, {540, 960}, {1080, 1920}, {0, 0, 1080, 1920}, {200, 120}},  // 2x drawable
        {{370, 480}, {1080, 960}, {1080, 960}, {270, 0, 540, 960}, {100, 480}},  // letterboxed
        {{0, 600}, {540, 1200}, {540, 1200}, {-68, 0, 675, 1200}, {68, 600}},   // covered: sides cut
    };
    for (const Case& c : cases) {
        Vector2 p = WindowLayout::WindowToScreen(c.point, c.window, c.drawable, c.viewport);
        EXPECT_NEAR(p.x, c.expect.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expect.y, 1e-3f);
    }
}

} // namespace
} // namespace tn::test
