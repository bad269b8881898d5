// Pointer routing: what a press reaches, when a click counts, and the programmatic Click.
#include "engine/ui/UiFixture.h"
#include "ui/RectMask.h"

namespace tn::test {
namespace {

// A canvas with an event system and one button covering 200..600 by 800..1000 in canvas units. The
// button adds to the clicks counter, which the tests read after each tap or programmatic click.
class EventSystemTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        events = MakeEventSystem();
        button = MakeButton("Play", canvas->transform(), {200, 800, 400, 200}, &clicks);
    }
    // Centre of the button on screen: (200, 450).
    static Vector2 ButtonCentre() { return Screen(400, 900); }

    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

// A click belongs to the button that was pressed and needs the release over that same button.
// Pointer events are queued and take effect on the next step, so press and release are stepped
// apart here to look at the state between them.
TEST_F(EventSystemTest, AClickNeedsPressAndReleaseOverTheButton) {
    Tap(ButtonCentre());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events->currentSelectedGameObject(), button->gameObject());

    // Released elsewhere: no click.
    Input::QueuePointerDown(ButtonCentre());
    Engine::Step();
    EXPECT_TRUE(button->isPressed());
    Input::QueuePointerUp(Screen(900, 100));
    Engine::Step();
    // Releasing elsewhere must still clear the pressed state, or the button would stay down.
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(clicks, 1);

    // Pressed elsewhere, released over it: no click either.
    Input::QueuePointerDown(Screen(900, 100));
    Engine::Step();
    Input::QueuePointerUp(ButtonCentre());
    Engine::Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ShowsThePressedTintWhileHeld) {
    Input::QueuePointerDown(ButtonCentre());
    Engine::Step();
    Frame();
    Rgba pressed = At(200, 450);
    Input::QueuePointerUp(ButtonCentre());
    // This frame handles the queued release as well as drawing, which is why the click has been
    // counted by the end of the test.
    Frame();
    Rgba normal = At(200, 450);
    // The tint darkens the button, so its blue level must fall by more than 30.
    EXPECT_LT(pressed.b, normal.b - 30) << pressed << " vs " << normal;
    EXPECT_EQ(clicks, 1);
}

// The first case is the one that clicks; each of the others flips a single flag of it and so shows
// that this flag alone is enough to stop the click.
struct BlockCase {
    const char* name;
    bool panelBlocks;        // CanvasGroup.blocksRaycasts on the panel over the button
    bool buttonInteractable;
    bool groupInteractable;  // a CanvasGroup around the button
    int expectedClicks;
};

class EventBlockTest : public EventSystemTest, public ::testing::WithParamInterface<BlockCase> {};

// A programmatic Click must refuse whatever a real pointer could not reach, and its return value
// says whether the click went through. Each case therefore runs both ways against the same
// expected count.
TEST_P(EventBlockTest, PointerAndProgrammaticClickObeyTheSameRules) {
    const BlockCase& k = GetParam();
    // Overlay panel over the whole screen, drawn after the button.
    Image* panel = MakeImage("Overlay", canvas->transform(), {0, 0, 1080, 1920}, Color(0, 0, 0, 0.3f));
    panel->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = k.panelBlocks;
    button->interactable = k.buttonInteractable;
    button->gameObject()->AddComponent<CanvasGroup>()->interactable = k.groupInteractable;

    Tap(ButtonCentre());
    EXPECT_EQ(clicks, k.expectedClicks) << "pointer";
    // Reset so that the programmatic click is counted by itself.
    clicks = 0;
    EXPECT_EQ(events->Click(button->gameObject()), k.expectedClicks == 1) << "programmatic";
    EXPECT_EQ(clicks, k.expectedClicks) << "programmatic";
}

INSTANTIATE_TEST_SUITE_P(Cases, EventBlockTest,
                         ::testing::Values(BlockCase{"PassThroughPanel", false, true, true, 1},
                                           BlockCase{"BlockingPanel", true, true, true, 0},
                                           BlockCase{"NotInteractable", false, false, true, 0},
                                           BlockCase{"GroupNotInteractable", false, true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Works through the reasons for a refusal one after another, undoing each before the next, so that
// the button is clickable again whenever a new one is tried. The running count shows that refused
// calls did not click.
TEST_F(EventSystemTest, ProgrammaticClickRefusesInactiveBlockedAndCoveredButtons) {
    EXPECT_TRUE(events->Click(button->gameObject()));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(events->Click(nullptr));

    button->gameObject()->SetActive(false);
    EXPECT_FALSE(events->Click(button->gameObject()));
    button->gameObject()->SetActive(true);

    // A group above that stops raycasts.
    GameObject* holder = MakeRect("Holder", canvas->transform(), {0, 0, 1080, 1920});
    button->transform()->SetParent(holder->transform(), true);
    CanvasGroup* g = holder->AddComponent<CanvasGroup>();
    // On a group above the button this takes the button itself out of the raycast. On a panel
    // beside it, the same flag would let the ray through to the button.
    g->blocksRaycasts = false;
    EXPECT_FALSE(events->Click(button->gameObject()));
    g->blocksRaycasts = true;

    // Covered by a higher canvas (a popup's dimmer).
    Canvas* popup = MakeCanvas("Popup", 10);
    MakeImage("Dim", popup->transform(), {0, 0, 1080, 1920}, Color(0, 0, 0, 0.5f));
    EXPECT_FALSE(events->Click(button->gameObject()));
    // With the popup gone nothing covers the button, and this second successful click proves that
    // the refusals came from the obstacles and not from lasting damage to its state.
    popup->gameObject()->SetActive(false);
    EXPECT_TRUE(events->Click(button->gameObject()));
    EXPECT_EQ(clicks, 2);

    // A label (no raycast target) and an icon (a target) on the button still resolve to it.
    Image* icon = MakeImage("Icon", button->transform(), {150, 50, 100, 100}, Color(1, 1, 1, 1));
    MakeRect("Label", button->transform(), {0, 0, 400, 200})->AddComponent<Text>()->SetText("Play");
    EXPECT_TRUE(events->Click(button->gameObject()));
    Tap(icon->rectTransform()->worldRect().center());
    EXPECT_EQ(clicks, 4);
}

// The image covers 200..600 on both axes, so (400, 400) is over it and (800, 1200) is not. The
// last two cases keep the pointer over the image and switch off one raycast flag each.
struct OverCase {
    const char* name;
    Vector2 canvasPoint;
    bool raycastTarget;
    bool blocksRaycasts;
    bool expected;
};

class PointerOverTest : public UiTest, public ::testing::WithParamInterface<OverCase> {};

TEST_P(PointerOverTest, IsPointerOverGameObject) {
    const OverCase& k = GetParam();
    Canvas* c = MakeCanvas();
    EventSystem* es = MakeEventSystem();
    Image* img = MakeImage("img", c->transform(), {200, 200, 400, 400}, Color::white());
    img->raycastTarget = k.raycastTarget;
    img->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = k.blocksRaycasts;
    // Moving is enough: no press is needed, but the event system has to be stepped before it knows
    // the new position.
    Input::QueuePointerMove(Screen(k.canvasPoint.x, k.canvasPoint.y));
    Engine::Step();
    EXPECT_EQ(es->IsPointerOverGameObject(), k.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PointerOverTest,
                         ::testing::Values(OverCase{"OverImage", {400, 400}, true, true, true},
                                           OverCase{"EmptySpace", {800, 1200}, true, true, false},
                                           OverCase{"NotATarget", {400, 400}, false, true, false},
                                           OverCase{"GroupLetsRaysThrough", {400, 400}, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The point (350, 900) lies in all three graphics. The canvas with the higher sorting order comes
// first, then within a canvas the later sibling. An alpha of 0.1 does not keep a graphic out of
// the list.
TEST_F(EventSystemTest, RaycastAllListsTopmostFirst) {
    Image* over = MakeImage("Over", canvas->transform(), {300, 850, 100, 100}, Color::white());
    Canvas* top = MakeCanvas("Top", 3);
    Image* highest = MakeImage("Highest", top->transform(), {0, 0, 1080, 1920}, Color(0, 0, 0, 0.1f));
    auto hits = EventSystem::RaycastAll(Screen(350, 900));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].graphic, highest);
    EXPECT_EQ(hits[1].graphic, over);
    EXPECT_EQ(hits[2].graphic, static_cast<Graphic*>(button->GetComponent<Image>()));
}

// A scale of zero has no inverse, so a screen point cannot be carried back into the graphic's own
// space. Such a graphic must be missed both far away and at the place it would normally fill.
TEST_F(EventSystemTest, AGraphicShrunkToNothingCatchesNoRay) {
    Image* shrunk = MakeImage("Shrunk", canvas->transform(), {300, 850, 100, 100}, Color::white());
    shrunk->transform()->SetLocalScale({0, 0, 0});
    EXPECT_TRUE(EventSystem::RaycastAll(Screen(900, 100)).empty()) << "far from it";
    auto hits = EventSystem::RaycastAll(Screen(350, 900));
    ASSERT_EQ(hits.size(), 1u) << "where it would be at full size: only the button beneath";
    EXPECT_NE(hits[0].graphic, shrunk);
    // At half size it still covers the probed point, and as the later sibling it is listed before
    // the button.
    shrunk->transform()->SetLocalScale({0.5f, 0.5f, 1});
    hits = EventSystem::RaycastAll(Screen(350, 900));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].graphic, shrunk);
}

TEST_F(EventSystemTest, MasksHideTargetsOutsideThem) {
    GameObject* viewport = MakeRect("Viewport", canvas->transform(), {0, 0, 1080, 600});
    viewport->AddComponent<RectMask>();
    int hidden = 0, shown = 0;
    MakeButton("Hidden", viewport->transform(), {600, 650, 300, 100}, &hidden);  // above the mask's top
    MakeButton("Shown", viewport->transform(), {600, 400, 300, 100}, &shown);
    Tap(Screen(750, 700));
    Tap(Screen(750, 450));
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(EventSystem::RaycastAll(Screen(750, 700)).empty());
}

TEST_F(EventSystemTest, AHandlerThatDeactivatesItsButtonEndsThePressCleanly) {
    // Runs in the middle of the click, so the event system has to finish the press on an object
    // that has just become inactive.
    button->onClick += [this] { button->gameObject()->SetActive(false); };
    Tap(ButtonCentre());
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->gameObject()->activeSelf());
    // The button is now inactive, so a tap at the same place finds nothing to click.
    Tap(ButtonCentre());
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace tn::test
