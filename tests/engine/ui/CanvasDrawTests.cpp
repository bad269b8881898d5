// What a canvas draws where: canvas units onto screen pixels, hierarchy and sorting order,
// group alpha, and rectangle masks.
#include "engine/ui/UiFixture.h"
#include "core/Screen.h"
#include "ui/RectMask.h"

namespace tn::test {
namespace {


class CanvasDrawTest : public UiTest {};

// At a scale of 0.5 the canvas rectangle (540, 960, 100, 200) becomes (270, 480, 50, 100) on
// screen. The two probed pixels lie 5 px to either side of its left edge.
TEST_F(CanvasDrawTest, CanvasUnitsMapOntoScreenPixelsAndFollowTheScreenSize) {
    Canvas* c = MakeCanvas();
    Image* img = MakeImage("box", c->transform(), {540, 960, 100, 200}, Color(1, 0, 0, 1));
    Frame();
    EXPECT_FLOAT_EQ(c->scaleFactor(), 0.5f);
    Rect r = img->rectTransform()->worldRect();
    EXPECT_NEAR(r.x, 270, 1e-3);
    EXPECT_NEAR(r.y, 480, 1e-3);
    EXPECT_NEAR(r.width, 50, 1e-3);
    EXPECT_NEAR(r.height, 100, 1e-3);
    EXPECT_TRUE(At(275, 485).Near(kRed)) << At(275, 485);
    EXPECT_TRUE(At(265, 485).Near(kBackground));

    // A wider screen keeps the reference height: more canvas units across, same scale.
    Screen::SetSize(1080, 960);
    // The height still gives 960 / 1920 = 0.5, so the canvas is now 1080 / 0.5 = 2160 units wide.
    // From here on rectangles are compared and no pixels are read, so a plain step is enough.
    Engine::Step();
    EXPECT_NEAR(c->rectTransform()->rect().width, 2160, 1e-2);
    EXPECT_NEAR(img->rectTransform()->worldRect().x, 270, 1e-3);
    Screen::SetSize(1080, 1920);
    Engine::Step();
    EXPECT_FLOAT_EQ(c->scaleFactor(), 1.0f);
    r = img->rectTransform()->worldRect();
    EXPECT_NEAR(r.x, 540, 1e-3);
    EXPECT_NEAR(r.height, 200, 1e-3);
}

// The siblings cover 100..500 and 300..700 on both axes, so (400, 400) lies in both. A child's
// position is relative to its parent, which puts the blue square at 100..200, with (150, 150)
// inside it.
TEST_F(CanvasDrawTest, LaterSiblingsAndChildrenDrawOnTop) {
    Canvas* c = MakeCanvas();
    Image* first = MakeImage("first", c->transform(), {100, 100, 400, 400}, Color(1, 0, 0, 1));
    Image* second = MakeImage("second", c->transform(), {300, 300, 400, 400}, Color(0, 1, 0, 1));
    MakeImage("child", first->transform(), {0, 0, 100, 100}, Color(0, 0, 1, 1));
    Frame();
    EXPECT_TRUE(AtCanvas(400, 400).Near(kGreen)) << AtCanvas(400, 400);  // overlap: the later sibling
    EXPECT_TRUE(AtCanvas(150, 150).Near(kBlue)) << AtCanvas(150, 150);   // a child over its parent

    // Reordering takes effect on the next frame.
    second->transform()->SetAsFirstSibling();
    Frame();
    // Same pixel as before: with green moved to the front of the sibling list, red now comes later
    // and covers it.
    EXPECT_TRUE(AtCanvas(400, 400).Near(kRed)) << AtCanvas(400, 400);
}

TEST_F(CanvasDrawTest, SortingOrderDecidesBetweenCanvases) {
    Canvas* high = MakeCanvas("High", 5);
    MakeImage("red", high->transform(), {0, 0, 600, 600}, Color(1, 0, 0, 1));
    Canvas* low = MakeCanvas("Low", 0);  // created later, but sorted below
    MakeImage("green", low->transform(), {0, 0, 600, 600}, Color(0, 1, 0, 1));
    Frame();
    EXPECT_TRUE(AtCanvas(300, 300).Near(kRed)) << AtCanvas(300, 300);
    // The order is a plain field with no call to announce the change, so the next frame has to
    // pick up the new value by itself.
    high->sortingOrder = -1;
    Frame();
    EXPECT_TRUE(AtCanvas(300, 300).Near(kGreen)) << AtCanvas(300, 300);
}

// The expected level is 255 times the alphas that apply. Two halves give 255 * 0.25 = 63.75, so
// 64. A group that ignores its parents drops the outer factor: 0.5 alone gives 128, where 0.25 *
// 0.5 would give 32.
struct GroupCase {
    const char* name;
    float outer, inner;
    bool innerIgnoresParents;
    int expected;  // grey level of white over black
};

class CanvasGroupAlphaTest : public UiTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(CanvasGroupAlphaTest, AlphaMultipliesDownTheTree) {
    const GroupCase& k = GetParam();
    Canvas* c = MakeCanvas();
    GameObject* outer = MakeRect("outer", c->transform(), {0, 0, 1080, 1920});
    outer->AddComponent<CanvasGroup>()->SetAlpha(k.outer);
    GameObject* inner = MakeRect("inner", outer->transform(), {0, 0, 1080, 1920});
    CanvasGroup* g = inner->AddComponent<CanvasGroup>();
    g->SetAlpha(k.inner);
    g->ignoreParentGroups = k.innerIgnoresParents;
    // The image has no group of its own, so any fading it shows comes from the two groups above
    // it.
    MakeImage("white", inner->transform(), {200, 200, 400, 400}, Color::white());
    Frame();
    Rgba p = AtCanvas(400, 400);
    // One channel will do, as the result is grey; the margin of 4 levels allows for rounding in
    // the blend.
    EXPECT_NEAR(p.r, k.expected, 4) << p;
}

// The last argument turns the name field into the test's suffix. GoogleTest requires these names
// to be unique within the suite and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CanvasGroupAlphaTest,
                         ::testing::Values(GroupCase{"Opaque", 1, 1, false, 255}, GroupCase{"OneHalf", 0.5f, 1, false, 128},
                                           GroupCase{"HalfOfHalf", 0.5f, 0.5f, false, 64},
                                           GroupCase{"InnerIgnoresOuter", 0.25f, 0.5f, true, 128},
                                           GroupCase{"OuterZero", 0, 1, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The mask covers 200..600 on both axes. Its child is shifted by -200 and so spans 0..800, which
// means the two background probes, at x = 150 and y = 650, lie inside the child but outside the
// mask. The green square is a sibling of the mask and stays unclipped.
TEST_F(CanvasDrawTest, RectMaskClipsItsSubtree) {
    Canvas* c = MakeCanvas();
    GameObject* mask = MakeRect("mask", c->transform(), {200, 200, 400, 400});
    mask->AddComponent<RectMask>();
    MakeImage("big", mask->transform(), {-200, -200, 800, 800}, Color(1, 0, 0, 1));
    MakeImage("outside", c->transform(), {700, 700, 100, 100}, Color(0, 1, 0, 1));  // not below the mask
    Frame();
    EXPECT_TRUE(AtCanvas(400, 400).Near(kRed));
    EXPECT_TRUE(AtCanvas(150, 400).Near(kBackground)) << AtCanvas(150, 400);
    EXPECT_TRUE(AtCanvas(400, 650).Near(kBackground)) << AtCanvas(400, 650);
    EXPECT_TRUE(AtCanvas(750, 750).Near(kGreen));
}

// There are two separate ways to hide a graphic: disabling the component itself, or deactivating
// an object above it. The second image is never touched directly and comes back as soon as its
// parent does. It lies at 400..600 in x, hence the probe at 500.
TEST_F(CanvasDrawTest, InactiveObjectsAndDisabledGraphicsDrawNothing) {
    Canvas* c = MakeCanvas();
    Image* a = MakeImage("a", c->transform(), {0, 0, 200, 200}, Color(1, 0, 0, 1));
    GameObject* parent = MakeRect("parent", c->transform(), {400, 0, 200, 200});
    MakeImage("b", parent->transform(), {0, 0, 200, 200}, Color(1, 0, 0, 1));
    a->SetEnabled(false);
    parent->SetActive(false);
    Frame();
    EXPECT_TRUE(AtCanvas(100, 100).Near(kBackground));
    EXPECT_TRUE(AtCanvas(500, 100).Near(kBackground));
    parent->SetActive(true);
    Frame();
    EXPECT_TRUE(AtCanvas(500, 100).Near(kRed));
}

} // namespace
} // namespace tn::test
