#include "tween/PunchTween.h"

#include <algorithm>
#include <cmath>

namespace tn {

PunchTween::PunchTween(Getter get, Setter set, Vector3 strength, float duration, int vibrato, float elasticity)
    : PropertyTween(duration),
      _get(std::move(get)),
      _set(std::move(set)),
      _strength(strength),
      _oscillations(std::max(0.5f, static_cast<float>(std::max(vibrato, 0)) * std::max(duration, 0.0f))),
      _elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {
    _ease = Ease::Linear;  // the swing has its own shape; an ease would only bend its timing
}

Vector3 PunchTween::Offset(Vector3 strength, float oscillations, float elasticity, float n) {
    if (n <= 0.0f || n >= 1.0f) return {};
    float wave = std::sin(2.0f * Mathf::PI * oscillations * n);
    if (wave < 0) wave *= elasticity;
    return strength * (wave * (1.0f - n));
}

void PunchTween::Begin() {
    if (_get) _start = _get();
}

void PunchTween::Apply(int64_t, float eased) {
    if (!_set) return;
    const float n = std::clamp(eased, 0.0f, 1.0f);
    // Both ends are the start value itself, not start + a zero offset.
    if (n <= 0.0f || n >= 1.0f) _set(_start);
    else _set(_start + Offset(_strength, _oscillations, _elasticity, n));
}

} // namespace tn
