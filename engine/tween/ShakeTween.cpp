/*
 * The constructor works out the whole shake up front as a table of offset vectors, and playback
 * only interpolates in it. Begin captures the value to shake around, and Apply writes that value
 * plus Offset for the current progress. Nothing random is drawn while playing, so every loop
 * follows the same path.
 */
#include "tween/ShakeTween.h"

#include "core/Random.h"

#include <algorithm>
#include <cmath>

namespace tn {

ShakeTween::ShakeTween(Getter get, Setter set, float duration, Vector3 strength, int vibrato, float randomness,
                       bool fadeOut, uint64_t seed)
    : PropertyTween(duration), _get(std::move(get)), _set(std::move(set)) {
    _ease = Ease::Linear;  // the offsets keep their own timing
    Rng rng(seed);
    // A vibrato of 10 over 0.5 s gives 5 offsets, stored as 7 points with the two zeros and so
    // played over 6 equal segments.
    const int count = std::max(1, Mathf::RoundToInt(static_cast<float>(std::max(vibrato, 0)) * std::max(duration, 0.0f)));
    const float spread = std::clamp(randomness, 0.0f, 180.0f);
    _points.reserve(static_cast<size_t>(count) + 2);
    _points.push_back({});
    float angle = rng.Range(0.0f, 360.0f);
    for (int i = 1; i <= count; ++i) {
        // Each offset swings roughly to the other side of the previous one.
        if (i > 1) angle += 180.0f + rng.Range(-spread, spread);
        const float amplitude = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count + 1) : 1.0f;
        const float c = std::cos(angle * Mathf::Deg2Rad), s = std::sin(angle * Mathf::Deg2Rad);
        _points.push_back(Vector3{strength.x * c, strength.y * s, strength.z * c} * amplitude);
    }
    _points.push_back({});
}

Vector3 ShakeTween::Offset(float n) const {
    if (n <= 0.0f || n >= 1.0f) return {};
    const float segments = static_cast<float>(_points.size() - 1);
    const float at = n * segments;
    // Keeps i + 1 inside the table if rounding lifts n * segments to the last index.
    const size_t i = std::min(static_cast<size_t>(at), _points.size() - 2);
    float f = at - static_cast<float>(i);
    f = f * f * (3.0f - 2.0f * f);  // eases into and out of each offset
    return Vector3::Lerp(_points[i], _points[i + 1], f);
}

void ShakeTween::Begin() {
    if (_get) _start = _get();
}

void ShakeTween::Apply(int64_t, float eased) {
    if (!_set) return;
    const float n = std::clamp(eased, 0.0f, 1.0f);
    if (n <= 0.0f || n >= 1.0f) _set(_start);
    else _set(_start + Offset(n));
}

} // namespace tn
