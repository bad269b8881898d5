#pragma once
// Frame time. Game time is scaled by timeScale; unscaled time is not. Only the engine loop advances it.
#include <cstdint>

namespace tn {

class Time {
public:
    static float deltaTime() { return _deltaTime; }
    static float unscaledDeltaTime() { return _unscaledDeltaTime; }
    static double time() { return _time; }
    static double unscaledTime() { return _unscaledTime; }
    static double realtimeSinceStartup() { return _unscaledTime; }
    static float timeScale() { return _timeScale; }
    static void SetTimeScale(float s) { _timeScale = s < 0 ? 0 : s; }
    static int64_t frameCount() { return _frameCount; }

    // Engine loop only.
    static void BeginFrame(float unscaledDt);
    static void Reset();

private:
    static inline float _deltaTime = 0;
    static inline float _unscaledDeltaTime = 0;
    static inline double _time = 0;
    static inline double _unscaledTime = 0;
    static inline float _timeScale = 1;
    static inline int64_t _frameCount = 0;
};

} // namespace tn
