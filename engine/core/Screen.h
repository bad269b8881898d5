#pragma once
// The drawable size in pixels (y up, origin at the bottom-left), set by the active backend.
#include "core/EngineContext.h"

namespace tn {
class Screen {
public:
    static int width() { return Ctx()._width; }
    static int height() { return Ctx()._height; }
    static float dpi() { return Ctx()._dpi; }
    static void SetSize(int w, int h) { Ctx()._width = w; Ctx()._height = h; }
    static void SetDpi(float d) { Ctx()._dpi = d; }

private:
    struct ContextState {  // this class's part of the engine context
        int _width = 540;
        int _height = 960;
        float _dpi = 96;
    };
    static ContextState& Ctx() { return EngineContext::Current().Get<ContextState>(); }
};
} // namespace tn
