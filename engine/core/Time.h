#pragma once
// Frame time. Game time is scaled by timeScale; unscaled time is not. Only the engine loop advances it.
#include "core/EngineContext.h"

#include <cstdint>

namespace tn {

class Time {
public:
    static float deltaTime() { return Ctx()._deltaTime; }
    static float unscaledDeltaTime() { return Ctx()._unscaledDeltaTime; }
    static double time() { return Ctx()._time; }
    static double unscaledTime() { return Ctx()._unscaledTime; }
    static double realtimeSinceStartup() { return Ctx()._unscaledTime; }
    static float timeScale() { return Ctx()._timeScale; }
    static void SetTimeScale(float s) { Ctx()._timeScale = s < 0 ? 0 : s; }
    static int64_t frameCount() { return Ctx()._frameCount; }

    // Engine loop only.
    static void BeginFrame(float unscaledDt);
    static void Reset();

private:
    struct ContextState {  // this class's part of the engine context
        float _deltaTime = 0;
        float _unscaledDeltaTime = 0;
        double _time = 0;
        double _unscaledTime = 0;
        float _timeScale = 1;
        int64_t _frameCount = 0;
    };
    static ContextState& Ctx() { return EngineContext::Current().Get<ContextState>(); }
};

} // namespace tn
