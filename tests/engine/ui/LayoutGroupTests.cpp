// Layout groups: where children go, and that a change among the children lays them out again.
#include "engine/EngineFixture.h"
#include "core/GameObject.h"
#include "ui/Canvas.h"
#include "ui/GridLayoutGroup.h"
#include "ui/HorizontalLayoutGroup.h"
#include "ui/VerticalLayoutGroup.h"

#include <vector>

namespace tn {
namespace {

// Each test puts a layout group on a 500 x 1000 panel, gives the panel children, runs one engine
// step and compares where the children ended up with positions added up by hand from padding,
// sizes and spacing. Setting a field or adding a child is followed by Engine::Step() before
// anything is measured, because the tests expect the new layout after a step, not at once. Results
// are read through FromTopLeft, which turns world rectangles into panel units counted down from
// the top, so that expected values read like a page layout.
class LayoutGroupTest : public EngineTest {
protected:
    void SetUp() override {
        GameObject* c = GameObject::CreateUI("Canvas");
        c->AddComponent<Canvas>();
        panel = GameObject::CreateUI("Panel", c->transform());
        // Many expected values rest on this size: 500 is the width shared out by the horizontal
        // group and filled by the grid, and half of 1000 is the middle line the horizontal test
        // checks.
        panel->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, 0}, {500, 1000});
    }
    RectTransform* Child(const std::string& name, Vector2 size) {
        GameObject* go = GameObject::CreateUI(name, panel->transform());
        go->rectTransform()->SetSizeDelta(size);
        return go->rectTransform();
    }
    // Child's rectangle relative to the panel's top-left, y down: (left, top, width, height).
    Rect FromTopLeft(RectTransform* child) const {
        Rect p = panel->rectTransform()->worldRect(), c = child->worldRect();
        // Dividing by the panel's scale turns world lengths back into the units the tests set. The
        // x scale serves both axes, so this holds for a uniformly scaled panel.
        float s = panel->rectTransform()->lossyScale().x;
        // World y grows upwards, so the distance from the top is the difference of the two upper
        // edges, not of the y values.
        return {(c.x - p.x) / s, (p.yMax() - c.yMax()) / s, c.width / s, c.height / s};
    }
    GameObject* panel = nullptr;
};

void ExpectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

TEST_F(LayoutGroupTest, VerticalStacksActiveChildrenAndFollowsChanges) {
    auto* v = panel->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: the checks below find children 10 from the left and
    // 20 from the top. With spacing 10, b starts at 20 + 100 + 10 = 130 and c at 130 + 50 + 10 =
    // 190.
    v->padding = {10, 10, 20, 0};
    v->spacing = 10;
    RectTransform* a = Child("a", {200, 100});
    RectTransform* b = Child("b", {300, 50});
    RectTransform* c = Child("c", {100, 100});
    Engine::Step();
    ExpectRect(FromTopLeft(a), {10, 20, 200, 100});
    ExpectRect(FromTopLeft(b), {10, 130, 300, 50});
    ExpectRect(FromTopLeft(c), {10, 190, 100, 100});

    // An inactive child must give up its spacing as well as its height, so c moves to 20 + 100 +
    // 10 = 130, right below a.
    b->gameObject()->SetActive(false);
    Engine::Step();
    ExpectRect(FromTopLeft(c), {10, 130, 100, 100});

    // Sibling order decides the place, not the order of creation: c now comes first and a follows
    // at 20 + 100 + 10 = 130.
    c->SetAsFirstSibling();
    Engine::Step();
    ExpectRect(FromTopLeft(c), {10, 20, 100, 100});
    ExpectRect(FromTopLeft(a), {10, 130, 200, 100});

    // The group now overrides the children's own widths: a grows from 200 to the 500 of the panel
    // less 10 on either side.
    v->childControlWidth = true;
    Engine::Step();
    EXPECT_NEAR(FromTopLeft(a).width, 480, 0.01f);
}

TEST_F(LayoutGroupTest, HorizontalSharesTheWidthAndAlignsAcross) {
    auto* h = panel->AddComponent<HorizontalLayoutGroup>();
    h->childControlWidth = true;
    h->spacing = 20;
    h->childAlignment = Alignment::MiddleCenter;
    // A braced list is evaluated left to right, so the siblings are a, b, c. Their widths of 10
    // must be overruled, while the differing heights show that each is centred by its own height.
    std::vector<RectTransform*> kids{Child("a", {10, 100}), Child("b", {10, 200}), Child("c", {10, 300})};
    Engine::Step();
    // Two gaps of 20 leave 460 for three children, about 153.33 each, so they start at 0, 173.33
    // and 346.67.
    float w = (500 - 40) / 3.0f;
    for (int i = 0; i < 3; ++i) {
        Rect r = FromTopLeft(kids[static_cast<size_t>(i)]);
        EXPECT_NEAR(r.x, i * (w + 20), 0.01f);
        EXPECT_NEAR(r.width, w, 0.01f);
        EXPECT_NEAR(r.y + r.height / 2, 500, 0.01f);  // centred on the panel's height
    }
}

TEST_F(LayoutGroupTest, ResizeToContentsFitsTheColumn) {
    auto* v = panel->AddComponent<VerticalLayoutGroup>();
    v->resizeToContents = true;
    v->spacing = 5;
    v->padding = {0, 0, 10, 10};
    Child("a", {100, 100});
    Child("b", {100, 100});
    Engine::Step();
    // The panel gives up its 1000 units and shrinks to 225; the third child below then makes it
    // grow to 270, which shows that the fit is repeated when a child is added.
    EXPECT_NEAR(panel->rectTransform()->rect().height, 10 + 100 + 5 + 100 + 10, 0.01f);
    Child("c", {100, 40});
    Engine::Step();
    EXPECT_NEAR(panel->rectTransform()->rect().height, 10 + 100 + 5 + 100 + 5 + 40 + 10, 0.01f);
}

// One way of limiting the grid. The count goes to constraintCount and means columns or rows
// depending on the constraint; nine cells in two rows need five columns, although those are 580
// wide and the panel is 500.
struct GridCase {
    const char* name;
    GridConstraint constraint;
    int count;
    int expectedColumns;
};

class GridLayoutTest : public LayoutGroupTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayoutTest, FillsRowsOfEqualCells) {
    const GridCase& k = GetParam();
    auto* g = panel->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 80};
    g->spacing = {20, 10};
    g->constraint = k.constraint;
    g->constraintCount = k.count;
    std::vector<RectTransform*> kids;
    // The children's own size of 1 x 1 differs from the cell on purpose: a cell-sized result can
    // then come from the group alone.
    for (int i = 0; i < 9; ++i) kids.push_back(Child("cell" + std::to_string(i), {1, 1}));
    Engine::Step();
    EXPECT_EQ(g->ColumnCount(9), k.expectedColumns);
    for (int i = 0; i < 9; ++i) {
        // Cells fill a row before the next one starts, at a pitch of 100 + 20 across and 80 + 10
        // down. With four columns, cell 7 is in column 3 of row 1, at (360, 90).
        int col = i % k.expectedColumns, row = i / k.expectedColumns;
        ExpectRect(FromTopLeft(kids[static_cast<size_t>(i)]), {col * 120.0f, row * 90.0f, 100, 80});
    }
}

// 500 wide: four 100-unit cells with 20 between fit (460), five do not (580).
INSTANTIATE_TEST_SUITE_P(Constraints, GridLayoutTest,
                         ::testing::Values(GridCase{"Flexible", GridConstraint::Flexible, 0, 4},
                                           GridCase{"ThreeColumns", GridConstraint::FixedColumnCount, 3, 3},
                                           GridCase{"TwoRows", GridConstraint::FixedRowCount, 2, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tn
