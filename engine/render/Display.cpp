/*
 * Opens the drawing target the engine renders to (a window, an offscreen surface or nothing at
 * all), feeds window events into Input and runs the frame loop of a window. Each way of opening
 * closes the previous target first, attaches the new one to RenderDevice and installs
 * RenderPipeline::RenderFrame as the engine's render hook. The window's own state lives in the
 * engine context: event handling and layout write it, and the loop reads it to decide whether to
 * draw. That decision rests on a hash of the loaded scenes, so a visible property the hash does
 * not cover shows up only when something else causes a redraw.
 */
#include "render/Display.h"

#include "core/Application.h"
#include "core/Engine.h"
#include "core/EngineContext.h"
#include "core/Log.h"
#include "core/Screen.h"
#include "input/Input.h"
#include "render/RenderPipeline.h"
#include "render/RenderDevice.h"
#include "render/WindowLayout.h"

#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/Transform.h"
#include "particles/ParticleSystem.h"
#include "render/Camera.h"
#include "render/SpriteRenderer.h"
#include "tween/TweenManager.h"
#include "ui/CanvasGroup.h"
#include "ui/Graphic.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <SDL.h>

#include <cstring>
#include <type_traits>

namespace tn {

namespace {

// ---- Redraw only when the picture can have changed.

constexpr double kForcedRedrawSeconds = 1.0;

// FNV-1a over the bytes of what the next frame would show.
class Signature {
public:
    // Hashes the raw bytes of the value, so a pointer counts by its address and not by what it
    // points to. Pass only types without padding: padding bytes may differ between equal values
    // and would make an unchanged picture look changed.
    template <typename T> void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) _hash = (_hash ^ b) * 1099511628211ULL;
    }
    void Add(const std::string& text) {
        // The length goes in first so that neighbouring texts cannot run together: "ab" then "c"
        // hashes differently from "a" then "bc".
        Add(text.size());
        for (char c : text) Add(c);
    }
    uint64_t value() const { return _hash; }

private:
    uint64_t _hash = 1469598103934665603ULL;
};

// True when something draws differently every frame without it showing in the signature.
bool AddObject(Signature& sig, const GameObject* go) {
    bool animating = false;
    const Transform* t = go->transform();
    // The address tells apart two objects with equal transforms, so swapping one for the other
    // still changes the hash.
    sig.Add(go);
    sig.Add(t->position());
    sig.Add(t->eulerAngles());
    sig.Add(t->lossyScale());
    for (const auto& c : go->components()) {
        // Hashed for components of any type, including those with no branch below, so switching
        // one on or off causes a redraw.
        sig.Add(c->enabled());
        if (const auto* sr = dynamic_cast<const SpriteRenderer*>(c.get())) {
            // Only the sprite's identity is seen. Changing the contents of the same sprite object
            // does not alter the signature.
            sig.Add(sr->sprite.get());
            sig.Add(sr->sortingOrder);
            sig.Add(sr->flipX);
            sig.Add(sr->flipY);
            sig.Add(sr->size);
            sig.Add(sr->color());
            // These two are the only material values in the signature. Another material property
            // that changes the picture has to be added here, or it waits for the forced redraw.
            sig.Add(sr->material.GetFloat("_Dissolve"));
            sig.Add(sr->material.GetFloat("_IsDissolving"));
        } else if (const auto* g = dynamic_cast<const Graphic*>(c.get())) {
            sig.Add(g->color());
            sig.Add(g->tint());
            // Text and Image are Graphics, so they are told apart inside this branch, after the
            // colours they share have been added.
            if (const auto* text = dynamic_cast<const Text*>(g)) {
                sig.Add(text->text());
                sig.Add(text->fontSize());
                sig.Add(text->maxVisibleCharacters());
            } else if (const auto* img = dynamic_cast<const Image*>(g)) {
                sig.Add(img->sprite.get());
                sig.Add(img->fillAmount());
            }
        } else if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
            sig.Add(group->alpha());
        } else if (const auto* cam = dynamic_cast<const Camera*>(c.get())) {
            sig.Add(cam->orthographicSize);
            sig.Add(cam->backgroundColor);
        } else if (const auto* ps = dynamic_cast<const ParticleSystem*>(c.get())) {
            // Particle positions are not hashed. A playing system instead reports that the
            // signature cannot be trusted, which makes the loop draw.
            animating = animating || ps->isPlaying();
        }
    }
    return animating;
}

// The picture's signature; `animating` is set when it cannot be trusted this frame.
uint64_t FrameSignature(bool& animating) {
    Signature sig;
    sig.Add(RenderDevice::width());
    sig.Add(RenderDevice::height());
    // One live tween is enough to draw the frame, whatever it changes, since its target may be
    // something the signature does not cover.
    animating = TweenManager::Count() > 0;
    std::vector<const Transform*> stack;
    for (const Scene* scene : SceneManager::loadedScenes()) {
        sig.Add(scene);
        // Roots and children are pushed in reverse so that they pop in sibling order. The hash
        // depends on order, so moving an object among its siblings changes the signature even when
        // nothing else does.
        for (auto it = scene->GetRootGameObjects().rbegin(); it != scene->GetRootGameObjects().rend(); ++it)
            stack.push_back((*it)->transform());
        while (!stack.empty()) {
            const Transform* t = stack.back();
            stack.pop_back();
            const GameObject* go = t->gameObject();
            // Skipping here also drops the whole subtree, because the children are pushed only
            // further down.
            if (!go->activeInHierarchy()) continue;
            if (AddObject(sig, go)) animating = true;
            for (auto c = t->children().rbegin(); c != t->children().rend(); ++c) stack.push_back(*c);
        }
    }
    return sig.value();
}

// State of the open window, replaced as a whole by OpenWindow. `finger` has meaning only while
// `fingerActive` is set, and `lastSignature` only once `haveSignature` is.
struct WindowState {
    float aspect = 9.0f / 16.0f;
    Rect viewport;              // drawable pixels, y down
    bool pointerDown = false;
    SDL_FingerID finger = 0;
    bool fingerActive = false;
    bool videoInitialised = false;
    bool eventsThisFrame = false;   // input or window events arrived since the last draw decision
    bool drewLastFrame = false;
    bool haveSignature = false;
    uint64_t lastSignature = 0;
    double sinceDraw = 0;           // seconds since the last drawn frame
};
WindowState& TheWindow() { return EngineContext::Current().Get<WindowState>(); }

// Mouse events arrive in window units, which are fewer than the drawable pixels on a high-DPI
// display, so both sizes are passed along with the viewport.
Vector2 MouseToScreen(int x, int y) {
    SDL_Window* w = RenderDevice::window();
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GetRendererOutputSize(RenderDevice::renderer(), &dw, &dh);
    return WindowLayout::WindowToScreen({static_cast<float>(x), static_cast<float>(y)},
                                        {static_cast<float>(ww), static_cast<float>(wh)},
                                        {static_cast<float>(dw), static_cast<float>(dh)}, TheWindow().viewport);
}

// Passes the drawable size as the window size too, because the point is already in drawable
// pixels: nx 0.5 on a 1080 pixel wide target gives 540.
Vector2 FingerToScreen(float nx, float ny) {
    int dw = 0, dh = 0;
    SDL_GetRendererOutputSize(RenderDevice::renderer(), &dw, &dh);
    // Finger positions are normalised to the window; scale straight to drawable pixels.
    return WindowLayout::WindowToScreen({nx * dw, ny * dh}, {static_cast<float>(dw), static_cast<float>(dh)},
                                        {static_cast<float>(dw), static_cast<float>(dh)}, TheWindow().viewport);
}

// Translates one SDL event into application or input calls. Mouse and finger each keep their own
// pressed state, so that a release is queued only after a press that was accepted here.
void HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        Application::Quit();
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Application::Quit(); break;
        // Checking isPaused first means SetPaused is called only when the state really changes.
        case SDL_WINDOWEVENT_MINIMIZED: if (!Application::isPaused()) Application::SetPaused(true); break;
        case SDL_WINDOWEVENT_RESTORED: if (Application::isPaused()) Application::SetPaused(false); break;
        default: break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Touches also arrive as synthetic mouse events; the finger events below handle them.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        TheWindow().pointerDown = true;
        Input::QueuePointerDown(MouseToScreen(e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::QueuePointerMove(MouseToScreen(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        // A release whose press was not seen, for example one begun before the window opened, is
        // dropped.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !TheWindow().pointerDown) break;
        TheWindow().pointerDown = false;
        Input::QueuePointerUp(MouseToScreen(e.button.x, e.button.y));
        break;
    case SDL_FINGERDOWN:
        if (TheWindow().fingerActive) break;  // one pointer: later fingers are ignored
        TheWindow().fingerActive = true;
        TheWindow().finger = e.tfinger.fingerId;
        Input::QueuePointerDown(FingerToScreen(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        // Movement of fingers other than the tracked one is ignored, so the pointer does not jump
        // between touches.
        if (TheWindow().fingerActive && e.tfinger.fingerId == TheWindow().finger)
            Input::QueuePointerMove(FingerToScreen(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        if (!TheWindow().fingerActive || e.tfinger.fingerId != TheWindow().finger) break;
        // A second finger still resting on the screen does not take over; the next pointer starts
        // with a new finger-down event.
        TheWindow().fingerActive = false;
        Input::QueuePointerUp(FingerToScreen(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_KEYDOWN:
        // Holding a key down queues it once, not once per auto-repeat.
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

// Any open display is closed first, so a failure leaves none open. Each failing step undoes the
// ones before it: the window is destroyed before the video subsystem is released.
bool Display::OpenWindow(int w, int h, const std::string& title, bool fullscreen) {
    Close();
    if (w <= 0 || h <= 0) {
        Log::Error("window size {}x{} is not valid", w, h);
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("cannot start SDL video: {}", SDL_GetError());
        return false;
    }
    // SDL falls back to drawing off screen when there is no display; a window nobody sees is only
    // right when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!asked || !*asked) && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        Log::Error("no display to open a window on (SDL could only draw off screen); run with --headless, "
                   "or set SDL_VIDEODRIVER={} to draw off screen anyway", driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // Must come after Close, which reads `videoInitialised` to decide whether to release SDL
    // video. The reset also forgets held pointers and the last signature, so the first frame of
    // the loop is due.
    TheWindow() = WindowState{};
    TheWindow().videoInitialised = true;
    TheWindow().aspect = kPortraitAspect;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
        Log::Error("cannot open a window: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        TheWindow().videoInitialised = false;
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // The software fallback does not ask for vsync; RunWindowLoop's delay then paces the frames.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        Log::Error("cannot create a renderer: {}", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        TheWindow().videoInitialised = false;
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    SDL_SetWindowMinimumSize(window, 90, 160);
    // Attach has to precede UpdateLayout, which gets the renderer from RenderDevice. The size
    // given here is provisional: UpdateLayout replaces it with the viewport's size in drawable
    // pixels.
    RenderDevice::Attach(RenderBackendKind::Window, window, renderer, nullptr, w, h);
    UpdateLayout();
    float ddpi = 0;
    // When SDL cannot report a positive DPI, Screen keeps the value it had.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::SetDpi(ddpi);
    Engine::render = RenderPipeline::RenderFrame;
    Engine::pollInput = PollEvents;
    Log::Info("window {}x{}{} ({} renderer, drawing area {}x{})", w, h, fullscreen ? " fullscreen" : "", info.name,
              RenderDevice::width(), RenderDevice::height());
    return true;
}

// Draws in software into a memory surface, which RenderDevice holds until Close frees it. No event
// polling is installed, since there is no window.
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

// There is no target to measure, so the size comes from Screen. The render hook is installed all
// the same.
void Display::OpenNull() {
    Close();
    RenderDevice::Attach(RenderBackendKind::Null, nullptr, nullptr, nullptr, Screen::width(), Screen::height());
    Engine::render = RenderPipeline::RenderFrame;
}

void Display::Close() {
    RenderBackendKind kind = RenderDevice::kind();
    // Closing when nothing is attached does nothing, which lets each opening function call this
    // first.
    if (kind == RenderBackendKind::None) return;
    SDL_Renderer* renderer = RenderDevice::renderer();
    SDL_Surface* surface = RenderDevice::surface();
    SDL_Window* window = RenderDevice::window();
    // The handles were read out beforehand so that they can still be destroyed once RenderDevice
    // has let go of them. The renderer goes first because it draws into the surface or window
    // destroyed after it.
    RenderDevice::Detach();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    if (TheWindow().videoInitialised) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        TheWindow().videoInitialised = false;
    }
    // Only a window installs PollEvents, so a hook set by others survives closing the other kinds.
    if (Engine::pollInput && kind == RenderBackendKind::Window) Engine::pollInput = nullptr;
}

uint64_t Display::PictureSignature(bool& animating) { return FrameSignature(animating); }

bool Display::isOpen() { return RenderDevice::kind() != RenderBackendKind::None; }
bool Display::isWindow() { return RenderDevice::kind() == RenderBackendKind::Window; }

void Display::UpdateLayout() {
    int dw = 0, dh = 0;
    // With no usable output size the previous viewport and render size stay in force.
    if (SDL_GetRendererOutputSize(RenderDevice::renderer(), &dw, &dh) != 0 || dw <= 0 || dh <= 0) return;
    // No bars at any shape: the scene covers the window (a narrow one cuts the sides).
    TheWindow().viewport = WindowLayout::Cover(dw, dh, TheWindow().aspect);
    // The casts cut fractions off, and x or y may be negative where the scene reaches past the
    // window's edge.
    SDL_Rect vp{static_cast<int>(TheWindow().viewport.x), static_cast<int>(TheWindow().viewport.y),
                static_cast<int>(TheWindow().viewport.width), static_cast<int>(TheWindow().viewport.height)};
    SDL_RenderSetViewport(RenderDevice::renderer(), &vp);
    RenderDevice::SetSize(vp.w, vp.h);
    // True when the viewport leaves no part of the target bare. On a 1080x2400 target, a viewport
    // at x -135 and 1350 wide reaches 1215, past the right edge, so with y 0 and height 2400 it
    // covers.
    RenderDevice::SetCoversTarget(vp.x <= 0 && vp.y <= 0 && vp.x + vp.w >= dw && vp.y + vp.h >= dh);
}

void Display::PollEvents() {
    if (!isWindow()) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Set for events HandleEvent ignores as well, so an expose or focus change also causes a
        // redraw.
        TheWindow().eventsThisFrame = true;
        // The layout is refreshed before later events in the queue are handled, so their pointer
        // positions map through the new viewport.
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            UpdateLayout();
        HandleEvent(e);
    }
}

// Blocks until the application quits or the window is closed. While it runs, the render hook is
// wrapped in one that skips unchanged frames.
bool Display::RunWindowLoop() {
    if (!isWindow()) {
        Log::Error("RunWindowLoop needs an open window");
        return false;
    }
    Engine::pollInput = PollEvents;
    // An idle window does not repaint the same picture: draw when something changed, animates or
    // an event arrived, and at least once a second for whatever the signature does not see.
    std::function<void()> draw = Engine::render.get();
    Engine::render = [draw] {
        bool animating = false;
        // Computed even when an event already forces the draw, because it is stored as the picture
        // to compare the next frame with.
        const uint64_t signature = PictureSignature(animating);
        const bool due = animating || TheWindow().eventsThisFrame || !TheWindow().haveSignature ||
                         signature != TheWindow().lastSignature || TheWindow().sinceDraw >= kForcedRedrawSeconds;
        // Cleared once the decision is taken, so one batch of events forces at most one redraw.
        TheWindow().eventsThisFrame = false;
        TheWindow().drewLastFrame = due && draw;
        if (!TheWindow().drewLastFrame) return;
        draw();
        TheWindow().haveSignature = true;
        TheWindow().lastSignature = signature;
        TheWindow().sinceDraw = 0;
    };
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    // The window is checked on each pass because a step may close it.
    while (!Application::isQuitting() && isWindow()) {
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>((now - last) / freq);
        last = now;
        // Takes the real elapsed time, while the step below is limited to 0.1 s. After a 2 s stall
        // the game advances 0.1 s, but the forced redraw is due at once.
        TheWindow().sinceDraw += dt;
        Engine::Step(std::clamp(dt, 0.0f, 0.1f));
        // Pace the loop to the target frame rate: a frame that was not drawn had no present to
        // wait on, and some drivers report vsync without waiting. With a real vsync the present
        // has already taken the frame's time and nothing is added.
        int fps = std::max(1, Application::targetFrameRate());
        {
            // At 60 fps with 5 ms spent, 11.67 ms remain and the delay is cut to 11 ms. Remainders
            // of 1 ms or less are not waited for, and the lower limit of 1 fps keeps the division
            // valid.
            double spent = (SDL_GetPerformanceCounter() - now) / freq;
            double wait = 1.0 / fps - spent;
            if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
    }
    // Puts the unfiltered hook back, so frames stepped outside this loop are drawn without the
    // signature check.
    Engine::render = draw;
    return true;
}

} // namespace tn
