#pragma once
// The frame loop, written down once:
//   time -> input -> Update of every component -> scene changes -> routines -> tweens
//   -> end-of-frame destroys -> draw.
// Headless runs step at a fixed 1/60 s and never sleep.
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
    static inline std::function<void()> pollInput;   // feeds Input's queue
    static inline std::function<void()> render;      // draws the frame
    static inline std::function<void()> lateUpdate;  // after routines and tweens, before destroys

    // Tears down every scene and clears all engine state (end of a test, end of the program).
    static void Shutdown();
};

} // namespace tn
