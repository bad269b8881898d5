/*
 * Holds the state and control flow that tweens share, while subclasses supply Render. Step, Goto
 * and CompleteNow all set _total, which includes the delay, render at that time and leave it to
 * FinishIfDone to kill a completed tween. Every way of dying goes through MarkKilled, which only
 * flags the tween and queues it, so the object outlives the callbacks that killed it. Most
 * controls refuse a tween that has a parent sequence.
 */
#include "tween/Tween.h"

#include "core/Log.h"
#include "tween/Sequence.h"
#include "tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tn {

Tween::Tween(float duration) : _duration(duration > 0 ? duration : 0) {
    if (duration < 0) Log::Warning("Tween: negative duration {} treated as 0", duration);
}

Tween::~Tween() = default;

bool Tween::RejectNested(const char* what) const {
    if (!_parent) return false;
    Log::Warning("Tween: {} ignored on a tween inside a sequence (the sequence drives it)", what);
    return true;
}

Tween& Tween::SetEase(Ease ease) {
    if (IsSequence()) Log::Warning("Tween: a sequence runs on linear time; SetEase ignored");
    _ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (RejectNested("SetDelay")) return *this;
    if (_started) {
        Log::Warning("Tween: SetDelay ignored once the tween has started");
        return *this;
    }
    _delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (RejectNested("SetLoops")) return *this;
    if (type == LoopType::Incremental && IsSequence()) {
        Log::Warning("Tween: incremental loops do not apply to a sequence; it restarts instead");
        type = LoopType::Restart;
    }
    // Any negative count becomes -1, the one value for endless, and 0 becomes 1.
    _loops = loops < 0 ? -1 : std::max(1, loops);
    _loopType = type;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (RejectNested("SetUpdate")) return *this;
    _unscaled = unscaled;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    _autoKill = autoKill;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    _relative = relative;
    // From has already applied a start value, and whether it is relative changes that value, so it
    // is applied again.
    if (_isFrom) PrepareFrom();
    return *this;
}

Tween& Tween::From() {
    if (_started) {
        Log::Warning("Tween: From ignored once the tween has started");
        return *this;
    }
    if (_isFrom) return *this;
    _isFrom = true;
    if (!PrepareFrom()) {
        _isFrom = false;
        Log::Warning("Tween: this kind of tween has no From form");
    }
    return *this;
}

Tween& Tween::SetId(std::string id) {
    _id = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    // This must come before _target changes, because Unregister finds the old list by the old
    // target's id.
    if (_hasTarget) TweenManager::Unregister(this);
    _target = Ref<Object>(const_cast<Object*>(target));
    _hasTarget = target != nullptr;
    if (_hasTarget) TweenManager::Register(this);
    return *this;
}

Tween& Tween::OnStart(Callback fn) { _onStart = std::move(fn); return *this; }
Tween& Tween::OnUpdate(Callback fn) { _onUpdate = std::move(fn); return *this; }
Tween& Tween::OnComplete(Callback fn) { _onComplete = std::move(fn); return *this; }
Tween& Tween::OnKill(Callback fn) { _onKill = std::move(fn); return *this; }

Tween& Tween::Pause() {
    if (!RejectNested("Pause")) _paused = true;
    return *this;
}

Tween& Tween::Play() {
    if (!RejectNested("Play")) _paused = false;
    return *this;
}

Tween& Tween::Restart() {
    if (_killed || RejectNested("Restart")) return *this;
    if (TargetLost()) { DieQuietly(); return *this; }
    // Silently puts the start value back. A tween that has not started has nothing to rewind.
    if (_started) Render(_delay, false);
    if (_killed) return *this;
    // A render in progress compares this stamp through Changed, so it can notice that a callback
    // restarted the tween.
    ++_stamp;
    Rewound();
    _total = 0;
    _pos = 0;
    _complete = false;
    _paused = false;
    return *this;
}

Tween& Tween::Goto(float time) {
    if (_killed || RejectNested("Goto")) return *this;
    if (TargetLost()) { DieQuietly(); return *this; }
    _total = _delay + std::clamp(static_cast<double>(time), 0.0, FullTime());
    Render(_total, true);
    FinishIfDone();
    return *this;
}

void Tween::Complete() {
    if (_killed || RejectNested("Complete")) return;
    if (TargetLost()) { DieQuietly(); return; }
    CompleteNow();
    FinishIfDone();
}

void Tween::Kill(bool complete) {
    if (_killed) return;
    if (TargetLost()) { DieQuietly(); return; }
    // CompleteNow skips the auto-kill that Complete would do, so the kill below is the one that
    // fires OnKill.
    if (complete) {
        CompleteNow();
        if (_killed) return;  // a callback killed it already
    }
    MarkKilled(true);
}

void Tween::CompleteNow() {
    if (_complete) return;
    // FullTime would otherwise be infinite and give no end to render. The new count stays, so a
    // later Restart plays a single loop.
    if (_loops < 0) _loops = 1;  // an endless tween ends as if it had one loop
    _total = _delay + FullTime();
    Render(_total, true);
}

void Tween::FinishIfDone() {
    // A nested tween stays alive after completing, since its sequence may still move it backward.
    if (!_killed && _complete && _autoKill && !_parent) MarkKilled(true);
}

void Tween::MarkKilled(bool notify) {
    if (_killed) return;
    // The flag is set before any callback runs, so a Kill made from OnKill returns at once.
    _killed = true;
    KillChildren(notify);
    // Nested tweens are not queued, because Free reaches them through their parent.
    if (!_parent) TweenManager::Bury(this);
    if (notify && _onKill) _onKill();
}

void Tween::Step(float dt) {
    if (_killed || _parent) return;
    if (TargetLost()) { DieQuietly(); return; }
    if (_paused || _complete) return;
    _total += dt;
    Render(_total, true);
    FinishIfDone();
}

bool Tween::IsPlaying() const {
    if (_killed || _complete) return false;
    return _parent ? _parent->IsPlaying() : !_paused;
}

bool Tween::IsAnimating(bool playingOnly) const {
    if (_killed || _complete || TargetLost()) return false;
    if (_parent) return _parent->IsAnimating(playingOnly);
    return !(playingOnly && _paused);
}

double Tween::FullTime() const {
    if (_loops < 0) return std::numeric_limits<double>::infinity();
    return _duration * _loops;
}

// With a duration of 0.5 and 3 loops, position 0.5 gives loop 1 at local 0, and 1.5 gives k = 3,
// past the last index 2, so loop 2 at local 0.5.
void Tween::Split(double pos, int64_t& loop, double& local) const {
    const int64_t last = _loops < 0 ? std::numeric_limits<int64_t>::max() : _loops - 1;
    if (_duration <= 0) {
        loop = _loops < 0 ? 0 : last;
        local = 0;
        return;
    }
    // A position within epsilon of a loop boundary belongs to the next loop (or is the very end).
    const double k = std::floor((pos + kTimeEpsilon) / _duration);
    if (k > static_cast<double>(last)) {
        loop = last;
        local = _duration;
        return;
    }
    loop = static_cast<int64_t>(k);
    // Position 0.499995 already counts as loop 1, which makes the difference slightly negative, so
    // it is clamped to 0.
    local = std::clamp(pos - k * _duration, 0.0, _duration);
}

void Tween::UpdateCompletion(bool atEnd, bool fire) {
    if (!atEnd) {
        // Moving back off the end clears the flag, so reaching the end again can fire OnComplete
        // again.
        _complete = false;
        return;
    }
    if (_complete) return;
    _complete = true;
    if (fire && _onComplete) _onComplete();
}

} // namespace tn
