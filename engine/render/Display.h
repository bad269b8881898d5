#pragma once
// Opens the drawing backend: a desktop window, an offscreen software surface (headless screenshots),
// or nothing at all. Opening a backend installs the frame's draw step (RenderPipeline::RenderFrame)
// and sets Screen's size; the window also feeds Input from its events.
#include <cstdint>
#include <string>

namespace tn {

class Display {
public:
    // The narrowest shape the canvas is laid out for (its 1080 x 1920 reference).
    static constexpr float kPortraitAspect = 9.0f / 16.0f;

    // A resizable window of w x h points, high-DPI aware; `fullscreen` covers the desktop instead.
    // The drawing area covers the window at any shape (WindowLayout::Cover with kPortraitAspect).
    static bool OpenWindow(int w = 540, int h = 960, const std::string& title = "Triplenest", bool fullscreen = false);
    // Software renderer on a surface: needs no display and no SDL_Init.
    static bool OpenOffscreen(int w, int h);
    // Nothing is drawn; Graphics::IsAvailable() is false.
    static void OpenNull();
    static void Close();

    static bool isOpen();
    static bool isWindow();

    // Real-time loop for the window: events, real dt (clamped to 0.1 s), Engine::Step, until Quit.
    // False when no window is open.
    static bool RunWindowLoop();
    // What the next frame would show, as one number, for the window's "draw only when changed":
    // equal numbers mean the same picture. `animating` is set when something moves that the number
    // cannot follow (a running tween or particle system), so the frame must be drawn anyway.
    static uint64_t PictureSignature(bool& animating);
    // One round of window events into Input and Application (the window's Engine::pollInput).
    static void PollEvents();

private:
    static void UpdateLayout();
};

} // namespace tn
