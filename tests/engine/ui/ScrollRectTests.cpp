// Scroll views: dragging, bounds, inertia, scrollbars, and the click a drag must cancel.
#include "engine/ui/UiFixture.h"
#include "ui/ScrollRect.h"
#include "ui/Scrollbar.h"

namespace tn::test {
namespace {

// A vertical scroll view 800 units high holds content 2000 units high with a button on it, and the
// tests drive it with queued pointer input, running an engine step after each event. Results are
// read from the content's anchored y, which is 0 at the top and 2000 - 800 = 1200 at the bottom,
// while the normalized position runs the other way, from 1 to 0. One screen pixel is two canvas
// units, so a drag moves the content by twice its length in pixels.
class ScrollRectTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        events = MakeEventSystem();
        // View: canvas (100, 400) 600 x 800 -> screen x 50..350, y 200..600.
        Image* view = MakeImage("Scroll", canvas->transform(), {100, 400, 600, 800}, Color(0.1f, 0.1f, 0.1f, 1));
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        GameObject* c = GameObject::CreateUI("Content", view->transform());
        content = c->rectTransform();
        // Anchored along the view's top edge with the pivot at its own top, the content takes the
        // view's width from a width delta of 0, and its anchored y directly tells how far it has
        // been scrolled up.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        content->SetSizeDelta({0, 2000});
        scroll->content = content;
        scroll->horizontal = false;
        // A button near the top of the content: canvas y 1000..1150 -> screen 500..575.
        item = MakeButton("Item", c->transform(), {50, 1850 - 2000, 500, 150}, &clicks);
        item->rectTransform()->SetAnchors({0, 1}, {0, 1});
        item->rectTransform()->SetAnchoredPosition({50, -200});
        Engine::Step();
    }
    // Press at `from`, move by `by` in `steps` frames, release.
    static void Drag(Vector2 from, Vector2 by, int steps = 10) {
        // The press gets a step of its own, so that it is handled at the starting point before
        // movement arrives.
        Input::QueuePointerDown(from);
        Engine::Step();
        for (int i = 1; i <= steps; ++i) {
            // Each position is worked out from the start, so the last move lands exactly on from +
            // by. Without the cast, i / steps would be an integer division and stay 0 until the
            // last step. Fewer steps over the same distance make a faster flick.
            Input::QueuePointerMove(from + by * (static_cast<float>(i) / steps));
            Engine::Step();
        }
        // The release comes at the point of the last move, so it adds no distance.
        Input::QueuePointerUp(from + by);
        Engine::Step();
    }
    // Worked out anew on each call, since the button travels with the content. World coordinates
    // are used directly as pointer positions here.
    Vector2 ItemCentre() const { return item->rectTransform()->worldRect().center(); }

    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* item = nullptr;
    int clicks = 0;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentAndCancelsTheClickUnderneath) {
    // With inertia the content could drift on after the release, and the exact distance below
    // would not hold.
    scroll->inertia = false;
    Vector2 start = ItemCentre();
    Drag(start, {0, 100});
    // 100 screen pixels are 200 canvas units.
    EXPECT_NEAR(content->anchoredPosition().y, 200, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(item->isPressed());
    EXPECT_NEAR(ItemCentre().y, start.y + 100, 0.5);
}

TEST_F(ScrollRectTest, AMoveUnderTheDragThresholdStillClicks) {
    // Two moves of 2 pixels stay under the drag threshold, so the button keeps its click and the
    // content must not creep by the 8 units the pointer covered.
    Drag(ItemCentre(), {0, 4}, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3);
}

TEST_F(ScrollRectTest, ElasticBoundsPullTheContentBackAfterOverscroll) {
    scroll->inertia = false;
    Drag(ItemCentre(), {0, -100});  // pull down past the top
    // Pulling down past the top makes the anchored y negative; the sign is turned to get a
    // distance.
    float overshoot = -content->anchoredPosition().y;
    EXPECT_GT(overshoot, 10);
    EXPECT_LT(overshoot, 200);  // the rubber band gives less than the pointer moved
    // The way back needs no pointer and no inertia, just frames in which the scroll view updates.
    Engine::RunFrames(60);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3);
}

TEST_F(ScrollRectTest, ClampedBoundsNeverOverscroll) {
    scroll->movementType = ScrollMovement::Clamped;
    Drag(ItemCentre(), {0, -100});
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3);
    // Past the bottom: 2000 content, 800 view -> at most 1200.
    scroll->inertia = false;
    // The drag must start and end inside the view (y 200..600), so one of 370 pixels, worth 740
    // units, cannot reach the bottom. The second would lead to 1480 and is held at 1200.
    Drag({200, 220}, {0, 370}, 20);
    EXPECT_NEAR(content->anchoredPosition().y, 740, 1);
    Drag({200, 220}, {0, 370}, 20);
    EXPECT_NEAR(content->anchoredPosition().y, 1200, 0.5);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3);
}

TEST_F(ScrollRectTest, InertiaCarriesAFlickOnAndThenStops) {
    // 120 pixels in four frames is 30 a frame, fast enough to leave speed behind at the release.
    Drag(ItemCentre(), {0, 120}, 4);
    float atRelease = content->anchoredPosition().y;
    Engine::RunFrames(10);
    float later = content->anchoredPosition().y;
    EXPECT_GT(later, atRelease + 20);
    Engine::RunFrames(300);
    // Compared exactly: the speed has to become zero and not merely small, or the content would go
    // on creeping and the equality below would fail.
    EXPECT_EQ(scroll->velocity().y, 0);
    float settled = content->anchoredPosition().y;
    Engine::RunFrames(5);
    EXPECT_EQ(content->anchoredPosition().y, settled);
    EXPECT_LE(settled, 1200.5f);  // elastic pulled it back inside if it overshot
}

TEST_F(ScrollRectTest, ScrollbarFollowsTheContentAndMovesIt) {
    GameObject* track = MakeRect("Bar", canvas->transform(), {720, 400, 40, 800});
    GameObject* handle = GameObject::CreateUI("Handle", track->transform());
    handle->rectTransform()->SetSizeDelta({0, 0});
    handle->AddComponent<Image>();
    Scrollbar* bar = track->AddComponent<Scrollbar>();
    bar->handleRect = handle->rectTransform();
    // This direction puts value 1 at the upper end, the same sense as the scroll view's normalized
    // position, so the two can be compared directly.
    bar->direction = ScrollbarDirection::BottomToTop;
    scroll->verticalScrollbar = bar;
    Engine::Step();
    EXPECT_NEAR(bar->size(), 800.0f / 2000.0f, 1e-3);
    EXPECT_NEAR(bar->value(), 1, 1e-3);  // at the top

    scroll->SetVerticalNormalizedPosition(0.5f);
    Engine::Step();
    // Half of the 1200 units that can be scrolled, not half of the content's 2000.
    EXPECT_NEAR(content->anchoredPosition().y, 600, 0.5);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-3);
    // The handle sits in the middle of its track.
    EXPECT_NEAR(handle->rectTransform()->worldRect().center().y, track->rectTransform()->worldRect().center().y, 0.5);

    // Now the link is used the other way round: the bar is set and the content has to follow.
    bar->SetValue(0);
    Engine::Step();
    EXPECT_NEAR(content->anchoredPosition().y, 1200, 0.5);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3);

    // Dragging the handle moves the content too.
    Vector2 h = handle->rectTransform()->worldRect().center();
    // The track is 400 pixels long and the handle takes 0.4 of it, 160, which leaves 240 to
    // travel. From the bottom, 80 pixels up is about a third, well above the 0.2 asked for.
    Drag(h, {0, 80});
    EXPECT_GT(bar->value(), 0.2f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), bar->value(), 1e-3);
}

TEST_F(ScrollRectTest, TheViewportClipsItsContent) {
    GameObject* lower = MakeRect("Lower", content->transform(), {0, 0, 600, 100});
    lower->rectTransform()->SetAnchors({0, 1}, {0, 1});
    lower->rectTransform()->SetAnchoredPosition({0, -1000});  // canvas y 100..200, below the view
    lower->AddComponent<Image>()->SetColor(Color(1, 0, 0, 1));
    Frame();
    EXPECT_TRUE(AtCanvas(300, 150).Near(kBackground)) << AtCanvas(300, 150);
    // Hidden pixels are not enough: a tap at the same point must not count as a click either.
    int lowerClicks = 0;
    lower->AddComponent<Button>()->onClick += [&] { ++lowerClicks; };
    Tap(Screen(300, 150));
    EXPECT_EQ(lowerClicks, 0);
}

} // namespace
} // namespace tn::test
