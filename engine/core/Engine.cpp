/*
 * Advances the engine by whole frames and tears it down again. Step fixes the order within a
 * frame; the run loops only decide how often to call it, and test for a quit before each frame, so
 * the frame in which Quit is called still completes.
 */
#include "core/Engine.h"

#include "audio/Audio.h"
#include "core/Application.h"
#include "core/Clock.h"
#include "core/EngineContext.h"
#include "core/Object.h"
#include "core/SceneManager.h"
#include "core/Time.h"
#include "core/World.h"
#include "input/Input.h"
#include "physics2d/Physics2D.h"
#include "render/Display.h"
#include "routine/RoutineScheduler.h"
#include "storage/PlayerPrefs.h"
#include "tween/TweenManager.h"

namespace tn {

void Engine::Step(float dt) {
    Time::BeginFrame(dt);
    // Uses the frame's unscaled time, so it has to follow Time::BeginFrame.
    Clock::Tick(Time::unscaledDeltaTime());
    if (pollInput) pollInput();
    Input::BeginFrame();
    World::UpdateAll();
    SceneManager::Flush();
    RoutineScheduler::Tick();
    TweenManager::Tick(Time::deltaTime(), Time::unscaledDeltaTime());
    if (lateUpdate) lateUpdate();
    // Runs before render, so objects queued for destruction this frame are gone when it draws.
    ObjectRegistry::FlushDestroys();
    if (render) render();
}

void Engine::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames && !Application::isQuitting(); ++i) Step(dt);
}

bool Engine::RunUntil(const std::function<bool()>& pred, int maxFrames, float dt) {
    // A condition that already holds costs no frame.
    if (pred()) return true;
    for (int i = 0; i < maxFrames && !Application::isQuitting(); ++i) {
        Step(dt);
        if (pred()) return true;
    }
    return false;
}

int Engine::RunHeadless(int maxFrames) {
    int frames = 0;
    // A negative maxFrames lifts the limit; 0 returns without a step.
    while (!Application::isQuitting() && (maxFrames < 0 || frames < maxFrames)) {
        Step(kFixedDelta);
        ++frames;
    }
    return frames;
}

void Engine::Shutdown() {
    // Scenes go first, with their queued destroys flushed, while the scheduler and World are still
    // intact: destroying a component calls into both.
    SceneManager::Reset();
    ObjectRegistry::FlushDestroys();
    RoutineScheduler::Reset();
    TweenManager::Reset();
    Physics2D::Reset();
    ObjectRegistry::Reset();
    World::Reset();
    Input::Reset();
    Time::Reset();
    // This clears the quit flag as well, so the run loops can step again afterwards.
    Application::Reset();
    pollInput = nullptr;
    render = nullptr;
    lateUpdate = nullptr;
}

void Engine::ResetContext() {
    Shutdown();
    // What holds an outside resource is let go the ordinary way first (a clean close of the store,
    // the window), then everything else goes with the context.
    PlayerPrefs::Close();
    Audio::Close();
    Display::Close();
    EngineContext::Reset();
}

} // namespace tn
