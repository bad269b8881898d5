/*
 * Turns total play time into one eased value: the delay comes off, Begin runs on the first
 * arrival, the position is split into loop and local time, and Apply gets the result before the
 * update callback fires.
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
    if (!_started) {
        _started = true;
        Begin();
        if (fire && _onStart) {
            // The callback may itself render this tween again; carrying on afterwards would
            // overwrite that newer state.
            _onStart();
            if (Changed(stamp)) return;
        }
    }
    const double full = FullTime();
    pos = std::clamp(pos, 0.0, full);
    if (pos >= full - kTimeEpsilon) pos = full;
    _pos = pos;

    int64_t loop = 0;
    double local = 0;
    Split(pos, loop, local);
    float n = _duration > 0 ? static_cast<float>(local / _duration) : 1.0f;
    n = std::clamp(n, 0.0f, 1.0f);
    // Mirrored before easing, so an odd loop retraces the same path: progress 0.25 is evaluated at
    // 0.75.
    if (_loopType == LoopType::Yoyo && loop % 2 == 1) n = 1.0f - n;
    Apply(loop, Evaluate(_ease, n));

    if (fire && _onUpdate) {
        _onUpdate();
        if (Changed(stamp)) return;
    }
    UpdateCompletion(pos >= full, fire);
}

} // namespace tn
