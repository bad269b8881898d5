#pragma once
// One animation run by the TweenManager: either a timed change of a value (PropertyTween and its kinds)
// or a timeline of other tweens (Sequence).
//
// Time model: a tween counts the seconds it has been ticked. The first `delay` seconds only wait; then it
// starts (reads its start value, OnStart) and plays `duration` seconds per loop. It completes, once, on
// the tick where the played time reaches loops x duration (within 1e-5 s), and is then killed unless
// SetAutoKill(false). Killed tweens are freed by the manager at the end of its tick, so keep a
// TweenHandle rather than a Tween* across frames.
//
// Setters return the tween so calls chain:
//   TweenHandle h = Tweens::Scale(t, 1.0f, 0.4f).SetEase(Ease::OutBack).OnComplete([] { ... });
#include "core/Object.h"
#include "core/Ref.h"
#include "tween/Ease.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tn {

class Sequence;

enum class LoopType {
    Restart,      // every loop plays start -> end
    Yoyo,         // odd loops play back end -> start
    Incremental,  // every loop continues from where the last one ended (value tweens only)
};

class Tween {
public:
    using Callback = std::function<void()>;

    // Times are compared with this tolerance so that 0.5 s at 1/60 s a frame ends on frame 30.
    static constexpr double kTimeEpsilon = 1e-5;

    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Setup. Delay and loops are fixed once the tween has started or joined a sequence.
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops: -1 plays forever (and never completes on its own); 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: advance by unscaled time, so the tween runs while the time scale is 0.
    Tween& SetUpdate(bool unscaled);
    Tween& SetAutoKill(bool autoKill);
    // The given value is an offset from the start value instead of an absolute one.
    Tween& SetRelative(bool relative = true);
    // Plays from the given value to the current one. The given value is applied at once, so a delayed
    // tween shows it while it waits.
    Tween& From();
    Tween& SetId(std::string id);
    // Registers the tween under `target` (for KillTarget, IsTweening) and ties its life to it: when the
    // target is destroyed the tween dies quietly, with no callback.
    Tween& SetTarget(const Object* target);
    Tween& OnStart(Callback fn);
    Tween& OnUpdate(Callback fn);
    Tween& OnComplete(Callback fn);
    Tween& OnKill(Callback fn);

    // Control. A tween inside a sequence is driven by it; only Kill works on it directly.
    Tween& Pause();
    Tween& Play();
    // Back to the start value and the start of the delay; keeps the start value read on the first start.
    Tween& Restart();
    // Jumps to `time` seconds of play (delay skipped, loops included); reaching the end completes it.
    Tween& Goto(float time);
    // Jumps to the final state (the last loop's end; one loop for endless tweens) and fires OnComplete.
    void Complete();
    // complete = true: Complete() first. Fires OnKill.
    void Kill(bool complete = false);

    // State.
    bool IsActive() const { return !_killed; }
    // Active, not paused, not complete (and its sequence playing).
    bool IsPlaying() const;
    bool IsComplete() const { return _complete; }
    bool IsStarted() const { return _started; }
    // Seconds played, without the delay, loops included.
    float Elapsed() const { return static_cast<float>(_pos); }
    // One loop.
    float Duration() const { return static_cast<float>(_duration); }
    // All loops; -1 for endless.
    float FullDuration() const { return _loops < 0 ? -1.0f : static_cast<float>(_duration * _loops); }
    float Delay() const { return static_cast<float>(_delay); }
    int Loops() const { return _loops; }
    LoopType loopType() const { return _loopType; }
    Ease ease() const { return _ease; }
    bool isUnscaled() const { return _unscaled; }
    bool isRelative() const { return _relative; }
    bool isFrom() const { return _isFrom; }
    const std::string& id() const { return _id; }
    // The registered target (may be destroyed: use IsActive first).
    const Object* target() const { return _hasTarget ? _target.Get() : nullptr; }
    Sequence* parent() const { return _parent; }

protected:
    explicit Tween(float duration);

    // Moves the tween to `total` seconds since its (re)start, delay included. A parent sequence may move
    // it backward. fire = false renders silently (rewinds): no OnStart, OnUpdate or OnComplete.
    virtual void Render(double total, bool fire) = 0;
    // From() and SetRelative() on a From tween: apply the start value now. False when unsupported.
    virtual bool PrepareFrom() { return false; }
    // Marks nested tweens killed along with this one.
    virtual void KillChildren(bool notify) { (void)notify; }
    virtual void CollectChildren(std::vector<Tween*>& out) const { (void)out; }
    virtual void Rewound() {}
    virtual bool IsSequence() const { return false; }

    bool TargetLost() const { return _hasTarget && !_target.IsAlive(); }
    // A callback changed this tween (killed, re-rendered, restarted) while it was being rendered.
    bool Changed(uint32_t stamp) const { return _killed || _stamp != stamp; }
    double FullTime() const;
    // Loop index and time inside that loop of a play position.
    void Split(double pos, int64_t& loop, double& local) const;
    // Completion bookkeeping after a render at `pos`.
    void UpdateCompletion(bool atEnd, bool fire);
    // How every render past the delay opens: the first one starts play (`begin`, then OnStart when
    // firing), and the play position is clamped to the run, snapped to its end within kTimeEpsilon.
    // atEnd: the position is the run's end. False when OnStart changed the tween: the render ends there.
    template <typename StartFn>
    bool StartAndClamp(double& pos, bool& atEnd, bool fire, uint32_t stamp, StartFn&& begin) {
        if (!_started) {
            _started = true;
            begin();
            if (fire && _onStart) {
                _onStart();
                if (Changed(stamp)) return false;
            }
        }
        const double full = FullTime();
        pos = std::clamp(pos, 0.0, full);
        if (pos >= full - kTimeEpsilon) pos = full;
        atEnd = pos >= full;
        return true;
    }
    // No callbacks: the target is gone.
    void DieQuietly() { MarkKilled(false); }
    bool RejectNested(const char* what) const;

    double _duration = 0;
    double _delay = 0;
    double _total = 0;  // seconds ticked since (re)start, delay included
    double _pos = 0;    // seconds played, delay excluded
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    Ease _ease = Ease::OutQuad;
    bool _unscaled = false;
    bool _autoKill = true;
    bool _paused = false;
    bool _killed = false;
    bool _started = false;
    bool _complete = false;
    bool _relative = false;
    bool _isFrom = false;
    uint32_t _stamp = 0;
    Callback _onStart, _onUpdate, _onComplete, _onKill;
    Sequence* _parent = nullptr;

private:
    friend class TweenManager;
    friend class TweenHandle;
    friend class Sequence;

    // Top-level frame step.
    void Step(float dt);
    void CompleteNow();
    void FinishIfDone();
    void MarkKilled(bool notify);
    // Still animating its target: for IsTweening.
    bool IsAnimating(bool playingOnly) const;

    Ref<Object> _target;
    bool _hasTarget = false;
    std::string _id;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

} // namespace tn
