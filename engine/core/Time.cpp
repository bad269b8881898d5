/*
 * Advances the context's game and unscaled clocks by one frame, or returns them to their starting
 * values.
 */
#include "core/Time.h"

namespace tn {

void Time::BeginFrame(float unscaledDt) {
    ContextState& st = Ctx();
    if (unscaledDt < 0) unscaledDt = 0;
    st._unscaledDeltaTime = unscaledDt;
    // At timeScale 0.5, a step of 0.02 adds 0.01 to game time.
    st._deltaTime = unscaledDt * st._timeScale;
    st._time += st._deltaTime;
    st._unscaledTime += unscaledDt;
    ++st._frameCount;
}

void Time::Reset() {
    Ctx()._deltaTime = Ctx()._unscaledDeltaTime = 0;
    Ctx()._time = Ctx()._unscaledTime = 0;
    Ctx()._timeScale = 1;
    Ctx()._frameCount = 0;
}

} // namespace tn
