/*
 * Turns a tween's total time into one eased Apply call: delay off, clamp, loop split, ease, then
 * callbacks.
 */
#include "tween/PropertyTween.h"

#include <algorithm>

namespace tn {

void PropertyTween::Render(double total, bool fire) {
    const uint32_t stamp = ++_stamp;
    if (TargetLost()) { DieQuietly(); return; }
    double pos = total - _delay;
    if (pos < -kTimeEpsilon) {
        // A parent sequence rewound to before this tween: back to the start value.
        if (_started) Apply(0, 0.0f);
        _pos = 0;
        _complete = false;
        return;
    }
    bool atEnd = false;
    if (!StartAndClamp(pos, atEnd, fire, stamp, [this] { Begin(); })) return;
    _pos = pos;

    int64_t loop = 0;
    double local = 0;
    Split(pos, loop, local);
    // A zero duration counts as finished, which also avoids dividing by zero.
    float n = _duration > 0 ? static_cast<float>(local / _duration) : 1.0f;
    n = std::clamp(n, 0.0f, 1.0f);
    // Flipped before easing, so odd loops retrace the same curve: local 0.5 of 2 s gives 0.25,
    // then 0.75.
    if (_loopType == LoopType::Yoyo && loop % 2 == 1) n = 1.0f - n;
    Apply(loop, Evaluate(_ease, n));

    if (fire && _onUpdate) {
        _onUpdate();
        // The callback may have altered this tween, making atEnd stale.
        if (Changed(stamp)) return;
    }
    UpdateCompletion(atEnd, fire);
}

} // namespace tn
