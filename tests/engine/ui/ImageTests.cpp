// Image fills and nine-slicing, checked on the drawn pixels.
#include "engine/ui/UiFixture.h"

namespace tn::test {
namespace {

constexpr Rgba kWhite{255, 255, 255, 255};

struct RadialCase {
    const char* name;
    int origin;           // 0 bottom, 1 right, 2 top, 3 left
    bool clockwise;
    int sideX, sideY;     // the half the first 30 % lies in (-1/+1), 0: no check on that axis
};

class RadialFillTest : public UiTest, public ::testing::WithParamInterface<RadialCase> {};

// A white disc in a 400 x 400 unit (200 px) square, filled to 0.3 of the sweep.
TEST_P(RadialFillTest, ThirtyPercentCoversThirtyPercentOfTheDiscOnTheRightSide) {
    const RadialCase& k = GetParam();
    std::string disc = WriteSvg("Disc", "<circle cx=\"50\" cy=\"50\" r=\"50\" fill=\"#FFFFFF\"/>", 100, 100);
    Canvas* c = MakeCanvas();
    Image* img = MakeImage("radial", c->transform(), {200, 200, 400, 400}, Color::white());
    img->sprite = Sprite::Load(disc);
    ASSERT_TRUE(img->sprite);
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Radial360;
    img->fillOrigin = k.origin;
    img->fillClockwise = k.clockwise;
    const Rect square{100, 100, 200, 200};
    auto white = [](Rgba p) { return p.r > 128; };

    Frame();
    const int full = Count(square, white);
    ASSERT_GT(full, 25000);  // pi * 100^2 ~ 31400

    img->SetFillAmount(0.3f);
    Frame();
    const int part = Count(square, white);
    double share = static_cast<double>(part) / full;
    EXPECT_GE(share, 0.27);
    EXPECT_LE(share, 0.33);

    // Which side the sweep went to: orientation mistakes fill the mirror image.
    auto inHalf = [&](int sx, int sy) {
        Rect r = square;
        if (sx > 0) r = {200, r.y, 100, r.height};
        if (sx < 0) r = {100, r.y, 100, r.height};
        if (sy > 0) r = {r.x, 200, r.width, 100};
        if (sy < 0) r = {r.x, 100, r.width, 100};
        return Count(r, white);
    };
    if (k.sideX != 0) {
        EXPECT_GT(inHalf(k.sideX, 0), part * 9 / 10);
    }
    if (k.sideY != 0) {
        EXPECT_GT(inHalf(0, k.sideY), part * 9 / 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Origins, RadialFillTest,
                         ::testing::Values(RadialCase{"TopClockwise", 2, true, +1, 0},
                                           RadialCase{"TopCounterClockwise", 2, false, -1, 0},
                                           RadialCase{"BottomClockwise", 0, true, -1, 0},
                                           RadialCase{"RightClockwise", 1, true, 0, -1},
                                           RadialCase{"LeftCounterClockwise", 3, false, 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LinearCase {
    const char* name;
    FillMethod method;
    int origin;
    Vector2 filledProbe, emptyProbe;  // canvas units
};

class LinearFillTest : public UiTest, public ::testing::WithParamInterface<LinearCase> {};

TEST_P(LinearFillTest, FillsFromItsOrigin) {
    const LinearCase& k = GetParam();
    Canvas* c = MakeCanvas();
    Image* img = MakeImage("bar", c->transform(), {100, 100, 800, 800}, Color(1, 0, 0, 1));
    img->type = ImageType::Filled;
    img->fillMethod = k.method;
    img->fillOrigin = k.origin;
    img->SetFillAmount(0.25f);
    Frame();
    EXPECT_TRUE(AtCanvas(k.filledProbe.x, k.filledProbe.y).Near(kRed)) << AtCanvas(k.filledProbe.x, k.filledProbe.y);
    EXPECT_TRUE(AtCanvas(k.emptyProbe.x, k.emptyProbe.y).Near(kBackground)) << AtCanvas(k.emptyProbe.x, k.emptyProbe.y);
    // The filled share matches the amount.
    int red = Count({50, 50, 400, 400}, [](Rgba p) { return p.r > 128; });
    EXPECT_NEAR(red, 400 * 400 / 4, 400 * 4);
}

INSTANTIATE_TEST_SUITE_P(Methods, LinearFillTest,
                         ::testing::Values(LinearCase{"FromLeft", FillMethod::Horizontal, 0, {150, 500}, {400, 500}},
                                           LinearCase{"FromRight", FillMethod::Horizontal, 1, {850, 500}, {600, 500}},
                                           LinearCase{"FromBottom", FillMethod::Vertical, 0, {500, 150}, {500, 400}},
                                           LinearCase{"FromTop", FillMethod::Vertical, 1, {500, 850}, {500, 600}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 64 x 64 sprite with a 16-pixel red frame around a white centre, drawn 800 x 400 units (400 x 200 px).
class NineSliceTest : public UiTest {
protected:
    Image* MakeFramed(ImageType type) {
        std::string path = WriteSvg("Frame",
                                    "<rect x=\"0\" y=\"0\" width=\"64\" height=\"64\" fill=\"#FF0000\"/>"
                                    "<rect x=\"16\" y=\"16\" width=\"32\" height=\"32\" fill=\"#FFFFFF\"/>",
                                    64, 64);
        Canvas* c = MakeCanvas();
        Image* img = MakeImage("panel", c->transform(), {100, 100, 800, 400}, Color::white());
        img->sprite = Sprite::Load(path);
        img->sprite->border = {16, 16, 16, 16};
        img->type = type;
        return img;
    }
    // Red pixels met walking in from (x, y) by (dx, dy).
    int RedRun(int x, int y, int dx, int dy) const {
        int n = 0;
        while (x >= 0 && y >= 0 && x < kWidth && y < kHeight && At(x, y).Near(kRed, 60)) { ++n; x += dx; y += dy; }
        return n;
    }
};

TEST_F(NineSliceTest, CornersAndEdgesKeepTheirSizeWhileTheCentreStretches) {
    MakeFramed(ImageType::Sliced);
    Frame();
    // Screen rectangle: x 50..450, y 50..250. A 16-unit border is 8 pixels on every side.
    EXPECT_NEAR(RedRun(50, 150, +1, 0), 8, 1);
    EXPECT_NEAR(RedRun(449, 150, -1, 0), 8, 1);
    EXPECT_NEAR(RedRun(250, 50, 0, +1), 8, 1);
    EXPECT_NEAR(RedRun(250, 249, 0, -1), 8, 1);
    EXPECT_TRUE(At(250, 150).Near(kWhite));
    // The corner square is 8 x 8 pixels: just beyond it diagonally is the centre.
    EXPECT_TRUE(At(53, 53).Near(kRed, 60)) << At(53, 53);
    EXPECT_TRUE(At(60, 60).Near(kWhite, 60)) << At(60, 60);
    EXPECT_TRUE(At(440, 240).Near(kWhite, 60)) << At(440, 240);
}

TEST_F(NineSliceTest, SimpleStretchesTheBorderWithTheImage) {
    MakeFramed(ImageType::Simple);
    Frame();
    // 16 of 64 pixels across 400 px is 100 px; down 200 px it is 50.
    EXPECT_NEAR(RedRun(50, 150, +1, 0), 100, 2);
    EXPECT_NEAR(RedRun(250, 50, 0, +1), 50, 2);
}

// A pill whose top and bottom borders meet leaves no texels for the centre band; it must still fill.
TEST_F(NineSliceTest, BordersThatMeetLeaveNoGapAtHalfScale) {
    std::string pill = WriteSvg("Pill", "<rect width=\"48\" height=\"24\" fill=\"#FF0000\"/>", 48, 24);
    Canvas* c = MakeCanvas();
    Image* img = MakeImage("bar", c->transform(), {100, 100, 400, 30}, Color::white());
    img->sprite = Sprite::Load(pill);
    img->sprite->border = {12, 12, 12, 12};
    img->type = ImageType::Sliced;
    Frame();
    // Screen rows 50..64 of column 150 are all red.
    for (int y = 51; y < 64; ++y) EXPECT_TRUE(At(150, y).Near(kRed, 60)) << "row " << y << " " << At(150, y);
}

TEST_F(NineSliceTest, ARectangleSmallerThanItsCornersShrinksThemEvenly) {
    Image* img = MakeFramed(ImageType::Sliced);
    img->rectTransform()->SetSizeDelta({20, 400});  // narrower than left + right border
    Image::Mesh m = img->BuildMesh();
    float minX = 1e9f, maxX = -1e9f;
    for (Vector2 p : m.positions) { minX = std::min(minX, p.x); maxX = std::max(maxX, p.x); }
    EXPECT_NEAR(maxX - minX, 20, 1e-3);
    for (Vector2 p : m.positions) EXPECT_TRUE(p.x >= minX - 1e-3f && p.x <= maxX + 1e-3f);
}

} // namespace
} // namespace tn::test
