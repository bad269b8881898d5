#pragma once
// The frame loop, written down once:
//   time -> input -> Update of every component -> scene changes -> routines -> tweens
//   -> end-of-frame destroys -> draw.
// Headless runs step at a fixed 1/60 s and never sleep.
#include "core/EngineContext.h"

#include <functional>

namespace tn {

class Engine {
public:
    static constexpr float kFixedDelta = 1.0f / 60.0f;

    static void Step(float dt = kFixedDelta);
    static void RunFrames(int frames, float dt = kFixedDelta);
    // Steps until pred() holds (checked after each frame) or maxFrames pass; true when it held.
    static bool RunUntil(const std::function<bool()>& pred, int maxFrames, float dt = kFixedDelta);
    // Headless main loop: steps until Application::Quit or maxFrames (-1: no limit).
    static int RunHeadless(int maxFrames = -1);

    // Backends plug in here.
    static inline ContextField<std::function<void()>> pollInput;   // feeds Input's queue
    static inline ContextField<std::function<void()>> render;      // draws the frame
    static inline ContextField<std::function<void()>> lateUpdate;  // after routines and tweens, before destroys

    // Tears down every scene and clears the frame's state: objects, routines, tweens, physics, input,
    // time, the application flags and the hooks above. Keeps the rest (resources root and overlays,
    // caches, storage, services, clock, display).
    static void Shutdown();
    // Shutdown, then the whole engine context anew: every subsystem back to its defaults (the
    // resources root, caches, the key-value store and display closed, services, clock, screen...).
    static void ResetContext();
};

} // namespace tn
