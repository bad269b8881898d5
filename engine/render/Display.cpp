#include "render/Display.h"

#include "core/Application.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/Screen.h"
#include "input/Input.h"
#include "render/RenderPipeline.h"
#include "render/RenderDevice.h"
#include "render/WindowLayout.h"

#include <SDL.h>

namespace tn {

namespace {

struct WindowState {
    float aspect = 9.0f / 16.0f;
    Rect viewport;              // drawable pixels, y down
    bool vsync = false;
    bool pointerDown = false;
    SDL_FingerID finger = 0;
    bool fingerActive = false;
    bool videoInitialised = false;
};
WindowState g_window;

Vector2 MouseToScreen(int x, int y) {
    SDL_Window* w = RenderDevice::window();
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GetRendererOutputSize(RenderDevice::renderer(), &dw, &dh);
    return WindowLayout::WindowToScreen({static_cast<float>(x), static_cast<float>(y)},
                                        {static_cast<float>(ww), static_cast<float>(wh)},
                                        {static_cast<float>(dw), static_cast<float>(dh)}, g_window.viewport);
}

Vector2 FingerToScreen(float nx, float ny) {
    int dw = 0, dh = 0;
    SDL_GetRendererOutputSize(RenderDevice::renderer(), &dw, &dh);
    // Finger positions are normalised to the window; scale straight to drawable pixels.
    return WindowLayout::WindowToScreen({nx * dw, ny * dh}, {static_cast<float>(dw), static_cast<float>(dh)},
                                        {static_cast<float>(dw), static_cast<float>(dh)}, g_window.viewport);
}

void HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        Application::Quit();
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Application::Quit(); break;
        case SDL_WINDOWEVENT_MINIMIZED: if (!Application::isPaused()) Application::SetPaused(true); break;
        case SDL_WINDOWEVENT_RESTORED: if (Application::isPaused()) Application::SetPaused(false); break;
        default: break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Touches also arrive as synthetic mouse events; the finger events below handle them.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        g_window.pointerDown = true;
        Input::QueuePointerDown(MouseToScreen(e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::QueuePointerMove(MouseToScreen(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !g_window.pointerDown) break;
        g_window.pointerDown = false;
        Input::QueuePointerUp(MouseToScreen(e.button.x, e.button.y));
        break;
    case SDL_FINGERDOWN:
        if (g_window.fingerActive) break;  // one pointer: later fingers are ignored
        g_window.fingerActive = true;
        g_window.finger = e.tfinger.fingerId;
        Input::QueuePointerDown(FingerToScreen(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        if (g_window.fingerActive && e.tfinger.fingerId == g_window.finger)
            Input::QueuePointerMove(FingerToScreen(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        if (!g_window.fingerActive || e.tfinger.fingerId != g_window.finger) break;
        g_window.fingerActive = false;
        Input::QueuePointerUp(FingerToScreen(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK: Input::QueueKey(KeyCode::Back); break;
        case SDLK_SPACE: Input::QueueKey(KeyCode::Space); break;
        case SDLK_RETURN: Input::QueueKey(KeyCode::Return); break;
        default: break;
        }
        break;
    default:
        break;
    }
}

} // namespace

bool Display::OpenWindow(int w, int h, const std::string& title) {
    Close();
    if (w <= 0 || h <= 0) {
        Log::Error("window size {}x{} is not valid", w, h);
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("cannot start SDL video: {}", SDL_GetError());
        return false;
    }
    g_window = WindowState{};
    g_window.videoInitialised = true;
    g_window.aspect = static_cast<float>(w) / static_cast<float>(h);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        Log::Error("cannot open a window: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        g_window.videoInitialised = false;
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        Log::Error("cannot create a renderer: {}", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        g_window.videoInitialised = false;
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    g_window.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_SetWindowMinimumSize(window, std::max(90, w / 4), std::max(160, h / 4));
    RenderDevice::Attach(RenderBackendKind::Window, window, renderer, nullptr, w, h);
    UpdateLayout();
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::SetDpi(ddpi);
    Engine::render = RenderPipeline::RenderFrame;
    Engine::pollInput = PollEvents;
    Log::Info("window {}x{} ({} renderer, drawing area {}x{})", w, h, info.name, RenderDevice::width(), RenderDevice::height());
    return true;
}

bool Display::OpenOffscreen(int w, int h) {
    Close();
    if (w <= 0 || h <= 0) {
        Log::Error("offscreen size {}x{} is not valid", w, h);
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error("cannot create a {}x{} surface: {}", w, h, SDL_GetError());
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error("cannot create a software renderer: {}", SDL_GetError());
        SDL_FreeSurface(surface);
        return false;
    }
    RenderDevice::Attach(RenderBackendKind::Offscreen, nullptr, renderer, surface, w, h);
    Engine::render = RenderPipeline::RenderFrame;
    return true;
}

void Display::OpenNull() {
    Close();
    RenderDevice::Attach(RenderBackendKind::Null, nullptr, nullptr, nullptr, Screen::width(), Screen::height());
    Engine::render = RenderPipeline::RenderFrame;
}

void Display::Close() {
    RenderBackendKind kind = RenderDevice::kind();
    if (kind == RenderBackendKind::None) return;
    SDL_Renderer* renderer = RenderDevice::renderer();
    SDL_Surface* surface = RenderDevice::surface();
    SDL_Window* window = RenderDevice::window();
    RenderDevice::Detach();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    if (g_window.videoInitialised) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        g_window.videoInitialised = false;
    }
    if (Engine::pollInput && kind == RenderBackendKind::Window) Engine::pollInput = nullptr;
}

bool Display::isOpen() { return RenderDevice::kind() != RenderBackendKind::None; }
bool Display::isWindow() { return RenderDevice::kind() == RenderBackendKind::Window; }

void Display::UpdateLayout() {
    int dw = 0, dh = 0;
    if (SDL_GetRendererOutputSize(RenderDevice::renderer(), &dw, &dh) != 0 || dw <= 0 || dh <= 0) return;
    g_window.viewport = WindowLayout::Fit(dw, dh, g_window.aspect);
    SDL_Rect vp{static_cast<int>(g_window.viewport.x), static_cast<int>(g_window.viewport.y),
                static_cast<int>(g_window.viewport.width), static_cast<int>(g_window.viewport.height)};
    SDL_RenderSetViewport(RenderDevice::renderer(), &vp);
    RenderDevice::SetSize(vp.w, vp.h);
    RenderDevice::SetCoversTarget(vp.x == 0 && vp.y == 0 && vp.w == dw && vp.h == dh);
}

void Display::PollEvents() {
    if (!isWindow()) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            UpdateLayout();
        HandleEvent(e);
    }
}

bool Display::RunWindowLoop() {
    if (!isWindow()) {
        Log::Error("RunWindowLoop needs an open window");
        return false;
    }
    Engine::pollInput = PollEvents;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!Application::isQuitting() && isWindow()) {
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>((now - last) / freq);
        last = now;
        Engine::Step(std::clamp(dt, 0.0f, 0.1f));
        // Without vsync (or while minimised) pace the loop to the target frame rate.
        int fps = std::max(1, Application::targetFrameRate());
        if (!g_window.vsync || Application::isPaused()) {
            double spent = (SDL_GetPerformanceCounter() - now) / freq;
            double wait = 1.0 / fps - spent;
            if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
    }
    return true;
}

} // namespace tn
