// Sliders, toggles and scrollbars under the pointer.
#include "engine/ui/UiFixture.h"
#include "ui/Scrollbar.h"
#include "ui/Slider.h"
#include "ui/Toggle.h"

namespace tn::test {
namespace {

class SliderTest : public UiTest {
protected:
    // Builds a slider from a track, a fill and a handle, then steps once so that it is set up
    // before a test sends pointer input. The base fixture has to be set up first, since the canvas
    // is created in it.
    void SetUp() override {
        UiTest::SetUp();
        Canvas* c = MakeCanvas();
        MakeEventSystem();
        // Track: canvas x 100..900 -> screen 50..450, y 500..540.
        Image* track = MakeImage("Slider", c->transform(), {100, 1000, 800, 80}, Color(0.3f, 0.3f, 0.3f, 1));
        slider = track->gameObject()->AddComponent<Slider>();
        GameObject* fill = GameObject::CreateUI("Fill", track->transform());
        // With no size of its own the fill is exactly as large as its anchors span, and the slider
        // moves those anchors with the value.
        fill->rectTransform()->SetSizeDelta({0, 0});
        fill->AddComponent<Image>();
        GameObject* handle = GameObject::CreateUI("Handle", track->transform());
        // 60 units wide at any value; the zero height makes it follow the track.
        handle->rectTransform()->SetSizeDelta({60, 0});
        handle->AddComponent<Image>();
        slider->fillRect = fill->rectTransform();
        slider->handleRect = handle->rectTransform();
        slider->onValueChanged += [this](float v) { changes.push_back(v); };
        Engine::Step();
    }
    Slider* slider = nullptr;
    std::vector<float> changes;
};

// The value is the pointer's share of the track: (350 - 50) / 400 = 0.75, then (130 - 50) / 400 =
// 0.2. At x = -100 the share would be negative and is clamped to 0.
TEST_F(SliderTest, PressJumpsAndDragFollowsThePointer) {
    Input::QueuePointerDown({350, 520});  // 75 % along
    Engine::Step();
    EXPECT_NEAR(slider->value(), 0.75f, 0.01f);
    EXPECT_NEAR(slider->fillRect->anchorMax().x, 0.75f, 0.01f);
    Input::QueuePointerMove({130, 530});  // 20 %, without any drag threshold
    Engine::Step();
    EXPECT_NEAR(slider->value(), 0.2f, 0.01f);
    Input::QueuePointerMove({-100, 530});  // past the start: clamped
    Engine::Step();
    Input::QueuePointerUp({-100, 530});
    Engine::Step();
    EXPECT_EQ(slider->value(), 0.0f);
    // Press, move and clamped move each change the value; the release at the same spot must not
    // report a fourth change.
    ASSERT_EQ(changes.size(), 3u);
    // At value 0 the handle is centred on the track's left end, at screen x = 50.
    EXPECT_NEAR(slider->handleRect->worldRect().center().x, 50, 0.5f);
}

TEST_F(SliderTest, WholeNumbersRangeAndInteractable) {
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // (340 - 50) / 400 = 0.725, which is 7.25 on the range 0..10 and rounds to 7.
    Tap({340, 520});  // 72.5 %
    EXPECT_EQ(slider->value(), 7.0f);
    slider->interactable = false;
    // This tap would set 1 if the slider still reacted.
    Tap({100, 520});
    EXPECT_EQ(slider->value(), 7.0f);
    slider->SetValueWithoutNotify(3);
    // The one entry comes from the first tap: neither the refused tap nor the silent setter may
    // add to it.
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_NEAR(slider->normalizedValue(), 0.3f, 1e-5f);
}

// The mark's enabled state follows the toggle. When the second tap comes the mark is visible and
// covers the tapped point, yet the tap still has to reach the toggle on its parent.
TEST_F(UiTest, ToggleFlipsOnClickAndShowsItsMark) {
    Canvas* c = MakeCanvas();
    MakeEventSystem();
    Image* box = MakeImage("Toggle", c->transform(), {100, 100, 200, 200}, Color::white());
    Image* mark = MakeImage("Mark", box->transform(), {50, 50, 100, 100}, Color(0, 1, 0, 1));
    Toggle* t = box->gameObject()->AddComponent<Toggle>();
    t->graphic = mark;
    // Fixes the starting state as off, so that the first tap is the one that switches it on.
    t->SetIsOnWithoutNotify(false);
    std::vector<bool> seen;
    t->onValueChanged += [&](bool on) { seen.push_back(on); };
    Tap(Screen(200, 200));
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(mark->enabled());
    Tap(Screen(200, 200));
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(mark->enabled());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// The handle has size as its length and travels over the rest of the track, so its start is value
// * (1 - size), counted from the end where the direction begins. Value 0.5 with size 0.2 gives
// 0.4, so it covers 0.4..0.6. RightToLeft at value 1 has gone all the way to the left and covers
// 0..0.25.
struct ScrollbarCase {
    const char* name;
    ScrollbarDirection direction;
    float value, size;
    float handleStart, handleEnd;  // share of the track along its axis, from the left / bottom
};

class ScrollbarTest : public UiTest, public ::testing::WithParamInterface<ScrollbarCase> {};

TEST_P(ScrollbarTest, HandleCoversItsShareOfTheTrack) {
    const ScrollbarCase& k = GetParam();
    Canvas* c = MakeCanvas();
    GameObject* track = MakeRect("Bar", c->transform(), {0, 0, 1000, 1000});
    GameObject* handle = GameObject::CreateUI("Handle", track->transform());
    // Without extra size the handle's rectangle is just the share of the track that the scrollbar
    // gives it.
    handle->rectTransform()->SetSizeDelta({0, 0});
    Scrollbar* bar = track->AddComponent<Scrollbar>();
    bar->handleRect = handle->rectTransform();
    bar->direction = k.direction;
    bar->SetSize(k.size);
    bar->SetValue(k.value);
    bool vertical = k.direction == ScrollbarDirection::BottomToTop || k.direction == ScrollbarDirection::TopToBottom;
    // No frame is stepped between the setters and this read, so the handle must already be in
    // place. The track starts at the screen's origin, so dividing by its length is all it takes to
    // get a share.
    Rect r = handle->rectTransform()->worldRect();  // track is 500 px on screen
    EXPECT_NEAR((vertical ? r.yMin() : r.xMin()) / 500, k.handleStart, 1e-3);
    EXPECT_NEAR((vertical ? r.yMax() : r.xMax()) / 500, k.handleEnd, 1e-3);
}

// One case for each direction, with the expected shares always measured from the left or bottom,
// whichever way the value runs.
INSTANTIATE_TEST_SUITE_P(Directions, ScrollbarTest,
                         ::testing::Values(ScrollbarCase{"LeftToRight", ScrollbarDirection::LeftToRight, 0.5f, 0.2f, 0.4f, 0.6f},
                                           ScrollbarCase{"RightToLeft", ScrollbarDirection::RightToLeft, 1, 0.25f, 0, 0.25f},
                                           ScrollbarCase{"BottomToTop", ScrollbarDirection::BottomToTop, 1, 0.5f, 0.5f, 1},
                                           ScrollbarCase{"TopToBottom", ScrollbarDirection::TopToBottom, 0, 0.1f, 0.9f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tn::test
