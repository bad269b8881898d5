#pragma once
// Placeholder until the tween module lands: the frame loop's entry points.
namespace tn {
class TweenManager {
public:
    static void Tick(float dt, float unscaledDt);
    static void Reset();
};
} // namespace tn
