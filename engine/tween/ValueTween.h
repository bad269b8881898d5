#pragma once
// A tween of a float, Vector2, Vector3 or Color read and written through two functions. The start value
// is read when play starts (after the delay); with From() the given value is the start instead and the
// value at the From() call is the end.
#include "core/Math.h"
#include "tween/PropertyTween.h"

#include <functional>

namespace tn {

namespace tween_values {
inline float Add(float a, float b) { return a + b; }
inline float Sub(float a, float b) { return a - b; }
inline float Mul(float a, float s) { return a * s; }
inline Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
inline Vector2 Sub(Vector2 a, Vector2 b) { return a - b; }
inline Vector2 Mul(Vector2 a, float s) { return a * s; }
inline Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
inline Vector3 Sub(Vector3 a, Vector3 b) { return a - b; }
inline Vector3 Mul(Vector3 a, float s) { return a * s; }
inline Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline Color Mul(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
// Exact at both ends, so a finished tween sits on its end value.
template <typename T> T Interpolate(T a, T b, float t) {
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    return Add(a, Mul(Sub(b, a), t));
}
} // namespace tween_values

template <typename T>
class ValueTween final : public PropertyTween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTween(Getter get, Setter set, T to, float duration)
        : PropertyTween(duration), _get(std::move(get)), _set(std::move(set)), _to(to) {}

    T startValue() const { return _start; }
    T endValue() const { return _end; }

private:
    void Begin() override {
        if (_isFrom) return;  // both ends were fixed by PrepareFrom
        _start = _get ? _get() : T{};
        _end = _relative ? tween_values::Add(_start, _to) : _to;
    }

    void Apply(int64_t loop, float eased) override {
        if (!_set) return;
        if (_loopType == LoopType::Incremental && loop > 0) {
            const T step = tween_values::Sub(_end, _start);
            const T base = tween_values::Add(_start, tween_values::Mul(step, static_cast<float>(loop)));
            _set(tween_values::Interpolate(base, tween_values::Add(base, step), eased));
            return;
        }
        _set(tween_values::Interpolate(_start, _end, eased));
    }

    bool PrepareFrom() override {
        if (_started) return true;
        if (TargetLost()) return true;
        if (!_fromPrepared) {
            _end = _get ? _get() : T{};
            _fromPrepared = true;
        }
        _start = _relative ? tween_values::Add(_end, _to) : _to;
        if (_set) _set(_start);
        return true;
    }

    Getter _get;
    Setter _set;
    T _to{};
    T _start{};
    T _end{};
    bool _fromPrepared = false;
};

} // namespace tn
