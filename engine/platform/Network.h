#pragma once
// Network reachability as the game sees it: online unless switched off (--offline, a setting, the driver).
#include "core/EngineContext.h"

namespace tn {
class Network {
public:
    static bool IsReachable() { return Ctx()._reachable; }
    static void SetReachable(bool on) { Ctx()._reachable = on; }

private:
    struct ContextState {  // this class's part of the engine context
        bool _reachable = true;
    };
    static ContextState& Ctx() { return EngineContext::Current().Get<ContextState>(); }
};
} // namespace tn
