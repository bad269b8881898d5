// A frame that draws again only what changed must give the bytes of the same frame drawn whole,
// straight onto the surface call by call.
#include "engine/ui/UiFixture.h"

#include "core/Transform.h"
#include "render/Camera.h"
#include "render/SpriteRenderer.h"
#include "ui/RectMask.h"

#include <functional>
#include <string>
#include <vector>

namespace tn::test {
namespace {

// Adds to the UI fixture a sprite maker, a mover and the check that draws one scene twice. The
// tests here compare what lands in the inherited pixels buffer, so that buffer has to be copied
// before a second read-back.
class PartialRedrawTest : public UiTest {
protected:

    SpriteRenderer* Sprite(const std::string& resource, Vector3 at, int order = 0) {
        GameObject* go = GameObject::Create("Sprite");
        go->transform()->SetPosition(at);
        auto* sr = go->AddComponent<SpriteRenderer>();
        // The type is written tn::Sprite because inside this class the plain name Sprite means the
        // helper method above, which hides the type.
        sr->sprite = tn::Sprite::Load(resource);
        sr->sortingOrder = order;
        return sr;
    }

    static void Move(Transform* t, Vector3 by) { t->SetPosition(t->position() + by); }

    // The frame as drawn (only what changed since the last one), then the same frame drawn whole.
    void ExpectSameAsWhole(const std::string& what) {
        // Set on every call, because the previous call left the switch off when it drew the whole
        // frame.
        RenderPipeline::partialRedraw = true;
        Frame();
        // A copy, since the read-back below writes the whole frame into the same pixels buffer.
        const std::vector<uint32_t> partial = pixels;
        RenderPipeline::partialRedraw = false;
        // Calls the pipeline directly instead of Frame(), so the same scene is simply drawn again
        // and both pictures can be held against each other.
        RenderPipeline::RenderFrame();
        int w = 0, h = 0;
        // A failed ASSERT leaves only this helper, not the test that called it; the HasFailure()
        // check in the calling loop is what stops the steps.
        ASSERT_TRUE(RenderPipeline::ReadPixels(pixels, w, h));
        size_t differ = 0, first = 0;
        // Counts every differing pixel but remembers only the first: differ++ runs just when the
        // pixels differ, and its old value is 0 only the first time.
        for (size_t i = 0; i < pixels.size(); ++i)
            if (pixels[i] != partial[i] && differ++ == 0) first = i;
        // The buffer is row by row from the top, so the remainder by the width is the column and
        // the quotient is the row.
        EXPECT_EQ(differ, 0u) << what << ": first at x " << first % kWidth << ", y from the top " << first / kWidth;
    }
};

// One scene goes through a list of changes, and after each the partial frame must match the whole
// one. It mixes sprites, a shadow, a rotation, a sliced panel, text and a masked image, so that
// each way of drawing gets something that changes and something that stays.
TEST_F(PartialRedrawTest, EveryKindOfChangeGivesTheWholeFramesBytes) {
    const std::string disc = WriteSvg("Disc", "<circle cx=\"50\" cy=\"50\" r=\"45\" fill=\"#e85d75\" fill-opacity=\"0.8\"/>", 100, 100);
    const std::string box = WriteSvg("Box", "<rect x=\"5\" y=\"5\" width=\"90\" height=\"60\" rx=\"12\" fill=\"#4fa3e0\"/>", 100, 70);
    const std::string panel = WriteSvg("Panel", "<rect x=\"0\" y=\"0\" width=\"64\" height=\"64\" rx=\"16\" fill=\"#fff8ee\" fill-opacity=\"0.9\"/>", 64, 64);
    const std::string arrow = WriteSvg("Arrow", "<path d=\"M0 0 L100 50 L0 100 Z\" fill=\"#6cc46a\"/>", 100, 100);

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform()->SetPosition({0, 0, -10});
    Camera* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 4.8f;  // 100 px per unit at 960 px high
    cam->backgroundColor = Color(0.96f, 0.9f, 0.8f, 1);

    std::vector<SpriteRenderer*> sprites;
    // Boxes at even and discs at odd indexes, 0.6 units apart while each image is 100 px wide, so
    // neighbours overlap. Sorting orders cycle 0, 1, 2, which means redrawing one sprite must also
    // bring back those above and below it.
    for (int i = 0; i < 8; ++i) sprites.push_back(Sprite(i % 2 ? disc : box, {-2.0f + 0.6f * i, -1.0f + 0.3f * (i % 3), 0}, i % 3));
    sprites[2]->castShadows = true;
    SpriteRenderer* turning = Sprite(arrow, {1.2f, 2.5f, 0}, 5);
    turning->transform()->SetLocalEulerAngles({0, 0, 20});

    Canvas* canvas = MakeCanvas();
    Image* bar = MakeImage("Bar", canvas->transform(), {40, 1700, 1000, 160}, Color(1, 1, 1, 1));
    bar->sprite = tn::Sprite::Load(panel);
    // The border equals the corner radius of 16 in the panel's drawing, so the round corners keep
    // their shape while the middle stretches to the bar's size.
    bar->sprite->border = {16, 16, 16, 16};
    bar->type = ImageType::Sliced;
    GameObject* labelGo = MakeRect("Label", bar->transform(), {40, 20, 700, 120});
    Text* label = labelGo->AddComponent<Text>();
    label->SetFontSize(64);
    label->SetColor(Color(0.35f, 0.25f, 0.2f, 1));
    label->SetText("Level 50");
    GameObject* viewport = MakeRect("Viewport", canvas->transform(), {100, 200, 600, 300});
    viewport->AddComponent<RectMask>();
    // Starts wholly inside the 600 x 300 viewport, as 50 + 200 is less than both sides; a later
    // step pushes it over the edge so that the mask has to cut it.
    Image* inMask = MakeImage("Inside", viewport->transform(), {50, 50, 200, 200}, Color(0.2f, 0.5f, 0.9f, 0.7f));
    inMask->sprite = tn::Sprite::Load(disc);

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other, so their order matters. The smallest move, 0.004 by 0.003
    // units, is 0.4 by 0.3 px at 100 px per unit. Slot 6 of the sprites still holds the old
    // pointer after its object is destroyed, so no later step may use it; the new sprite goes in
    // at index 8 and slot 7 keeps its meaning.
    const Step steps[] = {
        {"the first frame", [] {}},
        {"nothing changes", [] {}},
        {"a sprite moves by part of a pixel", [&] { Move(sprites[3]->transform(), {0.004f, 0.003f, 0}); }},
        {"a sprite moves across the others", [&] { Move(sprites[0]->transform(), {2.5f, 0.4f, 0}); }},
        {"a sprite comes to the top", [&] { sprites[1]->sortingOrder = 9; }},
        {"a rotated sprite turns", [&] { turning->transform()->SetLocalEulerAngles({0, 0, 33}); }},
        {"a sprite is mirrored", [&] { sprites[4]->flipX = true; }},
        {"a sprite is drawn larger than its raster", [&] { sprites[5]->size = {1.37f, 1.11f}; }},
        {"a shadowed sprite fades", [&] { sprites[2]->SetColor(Color(1, 1, 1, 0.5f)); }},
        {"a label changes", [&] { label->SetText("Level 51  1/3"); }},
        {"a nine-sliced panel fades and the label over it stays", [&] { bar->SetColor(Color(1, 0.9f, 0.8f, 0.6f)); }},
        {"an image under a mask goes partly out of it", [&] { inMask->rectTransform()->SetAnchoredPosition({480, 190}); }},
        {"a sprite goes and another comes", [&] {
             Object::Destroy(sprites[6]->gameObject());
             sprites.push_back(Sprite(disc, {0.3f, 1.1f, 0}, 1));
         }},
        {"two changes far apart", [&] {
             Move(sprites[7]->transform(), {-0.2f, -1.5f, 0});
             label->SetColor(Color(0.9f, 0.2f, 0.2f, 1));
         }},
        {"the camera moves: everything changes", [&] { Move(camGo->transform(), {0.31f, -0.17f, 0}); }},
    };
    for (const Step& s : steps) {
        s.change();
        ExpectSameAsWhole(s.what);
        // Stops at the first step that fails, so the message names the change that caused it and
        // not the ones that merely follow.
        if (HasFailure()) break;
    }
}

TEST_F(PartialRedrawTest, DrawingOutsideAFrameIsNotKeptAsTheLastFrame) {
    MakeImage("Square", MakeCanvas()->transform(), {100, 100, 200, 200}, Color(0, 1, 0, 1));
    Frame();
    // Something draws straight onto the surface between frames; the next frame must cover it.
    Graphics::FillRect(Rect(0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)), Color(1, 0, 0, 1));
    // The scene itself has not changed, so a renderer that took the surface for its own last frame
    // would find nothing to redraw and leave the red in place.
    Frame();
    EXPECT_TRUE(At(10, 10).Near(kBackground)) << At(10, 10);
    EXPECT_TRUE(At(100, 100).Near({0, 255, 0, 255})) << At(100, 100);
}

} // namespace
} // namespace tn::test

namespace tn::test {
namespace {

TEST_F(PartialRedrawTest, WhatIsUnderAScreenFillingImageShowsThroughUnlessTheImageIsOpaque) {
    struct Case {
        const char* what;
        const char* opacity;  // of the image's own pixels
        float alpha;          // of its tint
        Rgba expected;
    };
    // Alpha of one half over red leaves 127.5 of red and of blue, hence 128 and 127 with a
    // tolerance of 1. The last two cases expect the same colour because the half may come from the
    // image or from its tint, and either one alone must let the background through.
    const Case cases[] = {
        {"opaque", "1", 1, {0, 0, 255, 255}},
        {"half-transparent pixels", "0.5", 1, {128, 0, 127, 255}},
        {"opaque pixels, faded", "1", 0.5f, {128, 0, 127, 255}},
    };
    RenderPipeline::clearColor = Color(1, 0, 0, 1);
    Image* img = MakeImage("Cover", MakeCanvas()->transform(), {0, 0, 1080, 1920}, Color(1, 1, 1, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's index goes into the file name (Cover0, Cover1, Cover2), so no load can meet a
        // picture written for an earlier case.
        img->sprite = tn::Sprite::Load(WriteSvg(std::string("Cover") + std::to_string(&c - cases),
                                                std::string("<rect width=\"540\" height=\"960\" fill=\"#0000ff\" fill-opacity=\"") +
                                                    c.opacity + "\"/>",
                                                540, 960));
        img->SetColor(Color(1, 1, 1, c.alpha));
        Frame();
        EXPECT_TRUE(At(270, 480).Near(c.expected, 1)) << At(270, 480);
    }
}

} // namespace
} // namespace tn::test
