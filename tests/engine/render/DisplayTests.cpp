/*
 * Checks the way from a window to the game and back: synthetic window, mouse and key events become
 * Input, Screen and Application state, and the drawn frame is read back as pixels. Each test opens
 * its own window first, because the fixture only chooses the video driver. An event takes effect
 * at the next Engine::Step, so a Step stands between sending one and checking its result. Window
 * positions and image rows count down from the top, while Screen, Input and drawing coordinates
 * count up from the bottom.
 */
#include "engine/render/RenderFixture.h"

#include "core/Application.h"
#include "core/Screen.h"
#include "input/Input.h"
#include "render/RenderDevice.h"
#include "render/SyntheticEvents.h"
#include "tween/Tweens.h"

#include <functional>


#include <SDL.h>

#include <cstdlib>

namespace tn::test {
namespace {

// A real window on SDL's "dummy" video driver: no display needed, but the window code path runs.
class WindowBackend : public ::testing::Test {
protected:
    // SDL reads this variable when its video part starts, so it has to be set before a test opens
    // a window.
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    void TearDown() override {
        Engine::ResetContext();
        unsetenv("SDL_VIDEODRIVER");
    }
};

TEST_F(WindowBackend, DrawsAndReadsTheFrameBack) {
    ASSERT_TRUE(Display::OpenWindow(180, 320, "test"));
    EXPECT_TRUE(Display::isWindow());
    EXPECT_EQ(Screen::width(), 180);
    EXPECT_EQ(Screen::height(), 320);
    RenderPipeline::clearColor = Color(0, 0, 1, 1);
    RenderPipeline::drawOverlay = [] { Graphics::FillRect(Rect(0, 0, 180, 40), Color(1, 0, 0, 1)); };
    Engine::Step();  // polls window events, draws, presents
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(RenderPipeline::ReadPixels(px, w, h));
    RenderPipeline::drawOverlay = nullptr;
    ASSERT_EQ(w, 180);
    ASSERT_EQ(h, 320);
    // Row 310 from the top of a 320-high image is y 9 from the bottom, inside the red strip. Row
    // 10 is y 309, far above it, where only the blue clear colour shows.
    uint32_t bottom = px[static_cast<size_t>(310) * w + 90], top = px[static_cast<size_t>(10) * w + 90];
    EXPECT_EQ(ImageFile::R(bottom), 255) << "y up: the strip at y 0..40 is the bottom of the image";
    EXPECT_EQ(ImageFile::B(top), 255);
}

TEST_F(WindowBackend, LoopEndsOnQuitAndBackendsSwitchCleanly) {
    ASSERT_TRUE(Display::OpenWindow(90, 160));
    // Quitting is requested before the loop starts; without a request nothing in this test would
    // end the loop. It must still return true, because a window was there to run.
    Application::Quit();
    EXPECT_TRUE(Display::RunWindowLoop());
    ASSERT_TRUE(Display::OpenOffscreen(50, 60));
    EXPECT_FALSE(Display::isWindow());
    EXPECT_FALSE(Display::RunWindowLoop()) << "no window to run";
    EXPECT_EQ(Screen::width(), 50);
    // The null backend counts as open although it has no graphics, so isOpen does not tell whether
    // drawing is possible.
    Display::OpenNull();
    EXPECT_FALSE(Graphics::IsAvailable());
    EXPECT_TRUE(Display::isOpen());
}

TEST_F(WindowBackend, EventsBecomeInputAndApplicationState) {
    ASSERT_TRUE(Display::OpenWindow(180, 320));
    SyntheticEvents::MouseButton(10, 20, true);
    Engine::Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The window is 320 high, so 20 from the top is 320 - 20 = 300 from the bottom.
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 300)) << "window y down becomes screen y up";
    SyntheticEvents::MouseButton(12, 20, false);
    Engine::Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    // Two different physical keys must both arrive as the one Back key code.
    for (SyntheticKey key : {SyntheticKey::Escape, SyntheticKey::Backspace}) {
        SyntheticEvents::Key(key);
        Engine::Step();
        EXPECT_TRUE(Input::GetKeyDown(KeyCode::Back)) << static_cast<int>(key);
    }

    SyntheticEvents::Window(SyntheticWindowEvent::Minimized);
    Engine::Step();
    EXPECT_TRUE(Application::isPaused());
    SyntheticEvents::Window(SyntheticWindowEvent::Restored);
    Engine::Step();
    EXPECT_FALSE(Application::isPaused());

    SyntheticEvents::Window(SyntheticWindowEvent::Close);
    Engine::Step();
    EXPECT_TRUE(Application::isQuitting());
}

// A person drags the window to any shape: the drawing area follows at once, covers the window with
// no bars (a narrow one cuts the sides), and a click still lands where the pointer is.
TEST_F(WindowBackend, AResizedWindowIsCoveredAndClicksFollowIt) {
    ASSERT_TRUE(Display::OpenWindow(180, 320, "test"));
    // w and h are the new window size, areaW and areaH the Screen size it must give. Clicks are in
    // window pixels, expect is in the drawing area. For the 180x600 window the area is 338 wide
    // (600 * 9 / 16 = 337.5, rounded up), so (338 - 180) / 2 = 79 is cut from each side and a
    // click at 0,0 lands at 79,600.
    struct Case { const char* name; int w, h; int areaW, areaH; int clickX, clickY; Vector2 expect; };
    const Case cases[] = {
        {"landscape: drawn whole", 320, 180, 320, 180, 300, 20, {300, 160}},
        {"square", 400, 400, 400, 400, 10, 390, {10, 10}},
        {"narrow: full height, sides cut", 180, 600, 338, 600, 0, 0, {79, 600}},
        {"back to portrait", 180, 320, 180, 320, 90, 160, {90, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SyntheticEvents::Resize(c.w, c.h);
        Engine::Step();
        EXPECT_EQ(Screen::width(), c.areaW);
        EXPECT_EQ(Screen::height(), c.areaH);
        SyntheticEvents::MouseButton(c.clickX, c.clickY, true);
        Engine::Step();
        EXPECT_EQ(Input::mousePosition(), c.expect);
        // Releasing the button makes the next case begin with a fresh press.
        SyntheticEvents::MouseButton(c.clickX, c.clickY, false);
        Engine::Step();
        // A window screenshot is what the window shows, cut sides and all.
        // A red column at the drawing area's centre: the window's centre, whatever was cut.
        RenderPipeline::clearColor = Color(0, 0, 1, 1);
        // In the narrow case mid is 169, so the column covers 165 to 173 of the area. Less the 79
        // cut off, that is 86 to 94 in the window, around its centre at 90.
        const float mid = static_cast<float>(c.areaW) / 2;
        RenderPipeline::drawOverlay = [mid, c] { Graphics::FillRect(Rect(mid - 4, 0, 8, static_cast<float>(c.areaH)), Color(1, 0, 0, 1)); };
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        // No Step runs after the overlay is set, so the read itself has to draw the frame with it.
        const bool read = RenderPipeline::ReadPixels(px, w, h);
        // Cleared before the assertions, since a failing ASSERT returns at once and would leave
        // the overlay installed.
        RenderPipeline::drawOverlay = nullptr;
        ASSERT_TRUE(read);
        ASSERT_EQ(w, c.w);
        ASSERT_EQ(h, c.h);
        EXPECT_EQ(ImageFile::R(px[static_cast<size_t>(h / 2) * w + w / 2]), 255);
        EXPECT_EQ(ImageFile::B(px[static_cast<size_t>(h / 2) * w + 1]), 255) << "the sides are the scene's, not bars";
    }
}

TEST_F(WindowBackend, AFullscreenWindowOpensAndCoversItsDesktop) {
    ASSERT_TRUE(Display::OpenWindow(180, 320, "test", true));
    EXPECT_TRUE(Display::isWindow());
    EXPECT_NE(SDL_GetWindowFlags(RenderDevice::window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    Engine::Step();
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    EXPECT_EQ(Screen::height(), desktop.h) << "the canvas takes the desktop's height";
    // Only a lower bound: on a desktop narrower than the canvas shape, the canvas is wider than
    // the screen and its sides are cut.
    EXPECT_GE(Screen::width(), desktop.w) << "and covers its width";
}

// The window draws a frame only when this number moves (or something animates), so every change a
// player would see must move it and nothing else may.
TEST_F(WindowBackend, ThePictureSignatureFollowsWhatIsSeenOnly) {
    ASSERT_TRUE(Display::OpenWindow(180, 320, "test"));
    GameObject* go = GameObject::Create("Face");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->size = {1, 1};
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<SpriteRenderer>();
    hidden->SetActive(false);
    Engine::Step();
    // Starts as true so that the check below proves the call writes the flag.
    bool animating = true;
    const uint64_t still = Display::PictureSignature(animating);
    EXPECT_FALSE(animating);
    Engine::Step();
    EXPECT_EQ(Display::PictureSignature(animating), still) << "an idle frame repeats the picture";
    hidden->transform()->SetPosition({3, 3, 0});
    EXPECT_EQ(Display::PictureSignature(animating), still) << "an inactive object is not seen";

    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<void()> undo;
    };
    // Each undo must bring back the very same number, so the signature has to depend on current
    // values and not count changes. No Step runs in between, so it is taken from the live objects.
    const Case cases[] = {
        {"moved", [&] { go->transform()->SetPosition({1, 0, 0}); }, [&] { go->transform()->SetPosition({0, 0, 0}); }},
        {"scaled", [&] { go->transform()->SetLocalScale({2, 2, 2}); }, [&] { go->transform()->SetLocalScale({1, 1, 1}); }},
        {"recoloured", [&] { sr->SetColor(Color(1, 0, 0, 1)); }, [&] { sr->SetColor(Color(1, 1, 1, 1)); }},
        {"reordered", [&] { sr->sortingOrder = 5; }, [&] { sr->sortingOrder = 0; }},
        {"hidden", [&] { go->SetActive(false); }, [&] { go->SetActive(true); }},
        {"disabled", [&] { sr->SetEnabled(false); }, [&] { sr->SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_NE(Display::PictureSignature(animating), still);
        c.undo();
        EXPECT_EQ(Display::PictureSignature(animating), still);
    }
    // The tween has not been stepped yet, so the object may still be where it was. The flag alone
    // must say that more frames are needed, and the returned number is ignored.
    Tweens::MoveX(go->transform(), 2, 1);
    Display::PictureSignature(animating);
    EXPECT_TRUE(animating) << "a running tween draws every frame";
}

} // namespace
} // namespace tn::test
