#pragma once
// A timeline of tweens and callbacks played as one tween. Children are placed when they are added:
//   Append  at the current end of the timeline;
//   Join    at the start of the previously added tween (they run together);
//   Insert  at a given time.
// Intervals stretch the timeline; callbacks fire when play passes their time going forward (once per
// forward pass: each restart loop, and every other yoyo loop). Each child's span is its delay plus all
// its loops; the sequence's duration is the latest end. Children read their start values when the
// timeline reaches them, so Append(move to A).Append(move to B) chains from A.
//
// Children must be new (not yet ticked), top-level and finite; the sequence then drives them and
// killing it kills them. The timeline is fixed once the sequence starts or joins another sequence.
#include "tween/Tween.h"
#include "tween/TweenHandle.h"

#include <vector>

namespace tn {

class Sequence final : public Tween {
public:
    static Sequence& Create();

    Sequence& Append(TweenHandle tween);
    Sequence& Join(TweenHandle tween);
    Sequence& Insert(float atTime, TweenHandle tween);
    Sequence& AppendInterval(float seconds);
    // Shifts everything added so far later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback fn);
    Sequence& InsertCallback(float atTime, Callback fn);

    // The Tween setters, returning the sequence so a chain can go on adding.
    Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
    Sequence& SetUpdate(bool unscaled) { Tween::SetUpdate(unscaled); return *this; }
    Sequence& SetAutoKill(bool autoKill) { Tween::SetAutoKill(autoKill); return *this; }
    Sequence& SetId(std::string id) { Tween::SetId(std::move(id)); return *this; }
    Sequence& SetTarget(const Object* target) { Tween::SetTarget(target); return *this; }
    Sequence& OnStart(Callback fn) { Tween::OnStart(std::move(fn)); return *this; }
    Sequence& OnUpdate(Callback fn) { Tween::OnUpdate(std::move(fn)); return *this; }
    Sequence& OnComplete(Callback fn) { Tween::OnComplete(std::move(fn)); return *this; }
    Sequence& OnKill(Callback fn) { Tween::OnKill(std::move(fn)); return *this; }
    Sequence& Pause() { Tween::Pause(); return *this; }
    Sequence& Play() { Tween::Play(); return *this; }
    Sequence& Restart() { Tween::Restart(); return *this; }
    Sequence& Goto(float time) { Tween::Goto(time); return *this; }

    Sequence() : Tween(0) { _ease = Ease::Linear; }

private:
    struct Entry {
        double start = 0;
        double end = 0;
        Tween* tween = nullptr;  // null: a callback
        Callback callback;
        bool fired = false;
    };

    bool Editable(const char* what) const;
    bool Place(double at, TweenHandle handle, const char* what);
    void Render(double total, bool fire) override;
    // Moves the play position to `pos` through every loop boundary on the way. True when a callback
    // changed the sequence meanwhile (stop).
    bool WalkTo(double pos, bool fire, uint32_t stamp);
    // Renders the timeline from one time to another inside one loop; backward renders children in
    // reverse order and fires no callbacks.
    bool RenderTimeline(double from, double to, bool fire, uint32_t stamp);
    void KillChildren(bool notify) override;
    void CollectChildren(std::vector<Tween*>& out) const override;
    void Rewound() override;
    bool IsSequence() const override { return true; }

    std::vector<Entry> _entries;
    double _lastStart = 0;  // where Join places the next tween
    double _lastPos = 0;    // play position of the last render
};

} // namespace tn
