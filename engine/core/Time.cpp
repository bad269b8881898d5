#include "core/Time.h"

namespace tn {

void Time::BeginFrame(float unscaledDt) {
    if (unscaledDt < 0) unscaledDt = 0;
    _unscaledDeltaTime = unscaledDt;
    _deltaTime = unscaledDt * _timeScale;
    _time += _deltaTime;
    _unscaledTime += unscaledDt;
    ++_frameCount;
}

void Time::Reset() {
    _deltaTime = _unscaledDeltaTime = 0;
    _time = _unscaledTime = 0;
    _timeScale = 1;
    _frameCount = 0;
}

} // namespace tn
