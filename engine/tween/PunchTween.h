#pragma once
// A punch: the value swings around its start in the direction of `strength`, the swings dying away, and
// lands exactly on the start at the end. vibrato: oscillations per second (at least half of one swing
// plays); elasticity in [0, 1]: how far the swings go back past the start (0: never).
#include "core/Math.h"
#include "tween/PropertyTween.h"

#include <functional>

namespace tn {

class PunchTween final : public PropertyTween {
public:
    using Getter = std::function<Vector3()>;
    using Setter = std::function<void(Vector3)>;

    PunchTween(Getter get, Setter set, Vector3 strength, float duration, int vibrato, float elasticity);

    // Offset from the start at progress n in [0, 1]; zero at both ends.
    static Vector3 Offset(Vector3 strength, float oscillations, float elasticity, float n);

private:
    void Begin() override;
    void Apply(int64_t loop, float eased) override;

    Getter _get;
    Setter _set;
    Vector3 _strength;
    float _oscillations;
    float _elasticity;
    Vector3 _start{};
};

} // namespace tn
