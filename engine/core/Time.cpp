#include "core/Time.h"

namespace tn {

void Time::BeginFrame(float unscaledDt) {
    if (unscaledDt < 0) unscaledDt = 0;
    Ctx()._unscaledDeltaTime = unscaledDt;
    Ctx()._deltaTime = unscaledDt * Ctx()._timeScale;
    Ctx()._time += Ctx()._deltaTime;
    Ctx()._unscaledTime += unscaledDt;
    ++Ctx()._frameCount;
}

void Time::Reset() {
    Ctx()._deltaTime = Ctx()._unscaledDeltaTime = 0;
    Ctx()._time = Ctx()._unscaledTime = 0;
    Ctx()._timeScale = 1;
    Ctx()._frameCount = 0;
}

} // namespace tn
