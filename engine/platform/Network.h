#pragma once
// Network reachability as the game sees it: online unless switched off (--offline, a setting, the driver).
namespace tn {
class Network {
public:
    static bool IsReachable() { return _reachable; }
    static void SetReachable(bool on) { _reachable = on; }

private:
    static inline bool _reachable = true;
};
} // namespace tn
