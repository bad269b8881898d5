#pragma once
// The open drawing backend, shared by Graphics, RenderPipeline and Display. Internal to render/.
// Owns the one y-up to y-down conversion and the clip stack.
#include "core/EngineContext.h"
#include "core/Math.h"

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace tn {

enum class RenderBackendKind { None = 0, Null = 1, Offscreen = 2, Window = 3 };

class RenderDevice {
public:
    static RenderBackendKind kind() { return Ctx()._kind; }
    static bool HasRenderer() { return Ctx()._renderer != nullptr; }
    static SDL_Renderer* renderer() { return Ctx()._renderer; }
    static SDL_Surface* surface() { return Ctx()._surface; }
    static SDL_Window* window() { return Ctx()._window; }
    // Bumped whenever a backend opens or closes: textures of an older generation are dead.
    static uint32_t generation() { return _generation; }

    static void Attach(RenderBackendKind kind, SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface,
                       int width, int height);
    // Forgets the backend (the caller destroys the SDL objects afterwards).
    static void Detach();

    // Size of the drawing area in pixels (the viewport inside a letterboxed window).
    static int width() { return Ctx()._width; }
    static int height() { return Ctx()._height; }
    static void SetSize(int width, int height);
    // The drawing area is the whole target (no letterbox bars), so a clear can fill it directly.
    static bool coversTarget() { return Ctx()._coversTarget; }
    static void SetCoversTarget(bool covers) { Ctx()._coversTarget = covers; }

    // y up (ours) to y down (SDL), relative to the drawing area.
    static float ToSdlY(float y) { return static_cast<float>(Ctx()._height) - y; }

    static void PushClip(Rect r);
    static void PopClip();
    static void ResetClip();
    // True while the innermost clip rectangle is empty: drawing calls may skip their work.
    static bool ClipIsEmpty() { return Ctx()._clipEmpty; }
    // Some clip rectangle is pushed (else drawing reaches the whole area).
    static bool HasClip() { return !Ctx()._clips.empty(); }
    // The innermost clip in y-up pixels, or the whole drawing area.
    static Rect CurrentClip();
    // The same in SDL's integer pixels (y down), as a half-open box.
    static void CurrentClipSdl(int& x0, int& y0, int& x1, int& y1);

private:
    static void ApplyClip();
    static inline uint32_t _generation = 1;
    struct ContextState {  // this class's part of the engine context
        RenderBackendKind _kind = RenderBackendKind::None;
        SDL_Renderer* _renderer = nullptr;
        SDL_Surface* _surface = nullptr;
        SDL_Window* _window = nullptr;
        int _width = 0;
        int _height = 0;
        std::vector<Rect> _clips;
        bool _clipEmpty = false;
        bool _coversTarget = true;
    };
    static ContextState& Ctx() { return EngineContext::Current().Get<ContextState>(); }
};

} // namespace tn
