#pragma once
// A shake: the value jumps between random offsets around its start and lands exactly on the start at
// the end. vibrato: offsets per second (at least one); randomness in degrees (0..180): how far each
// offset's direction strays from the opposite of the previous one; fadeOut: offsets shrink towards the
// end. The offsets come from `seed`, so a shake is repeatable.
#include "core/Math.h"
#include "tween/PropertyTween.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tn {

class ShakeTween final : public PropertyTween {
public:
    using Getter = std::function<Vector3()>;
    using Setter = std::function<void(Vector3)>;

    ShakeTween(Getter get, Setter set, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut,
               uint64_t seed);

    // Offset from the start at progress n in [0, 1]; zero at both ends.
    Vector3 Offset(float n) const;

private:
    void Begin() override;
    void Apply(int64_t loop, float eased) override;

    Getter _get;
    Setter _set;
    std::vector<Vector3> _points;  // offsets, with zero at both ends
    Vector3 _start{};
};

} // namespace tn
