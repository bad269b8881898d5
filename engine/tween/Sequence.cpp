/*
 * Keeps a list of timed entries and plays it by moving a position along the timeline, rendering
 * the children and callbacks it crosses. Calls that add tweens go through Place, which writes the
 * entry and stretches _duration. Render turns ticked time into a play position, WalkTo cuts the
 * way there from _lastPos into pieces that each lie within one loop, and RenderTimeline visits the
 * entries of one piece. A callback may kill or move the sequence midway, so the last two return
 * true once the stamp has changed, and their callers stop.
 */
#include "tween/Sequence.h"

#include "core/Log.h"
#include "tween/TweenManager.h"

#include <algorithm>
#include <memory>

namespace tn {

Sequence& Sequence::Create() { return TweenManager::Add(std::make_unique<Sequence>()); }

bool Sequence::Editable(const char* what) const {
    if (_killed) return false;
    if (_started || _parent) {
        Log::Warning("Sequence: {} ignored once the sequence has started or joined another", what);
        return false;
    }
    return true;
}

bool Sequence::Place(double at, TweenHandle handle, const char* what) {
    if (!Editable(what)) return false;
    Tween* t = handle.Get();
    if (!t) {
        Log::Warning("Sequence: {} of a tween that is no longer active ignored", what);
        return false;
    }
    for (const Tween* s = this; s; s = s->_parent) {
        if (s == t) {
            Log::Warning("Sequence: {} of a sequence into itself ignored", what);
            return false;
        }
    }
    if (t->_parent) {
        Log::Warning("Sequence: {} of a tween that is already in a sequence ignored", what);
        return false;
    }
    // _total also catches a tween that has been ticked but is still waiting out its delay.
    if (t->_started || t->_total > 0) {
        Log::Warning("Sequence: {} of a tween that has already run ignored", what);
        return false;
    }
    // Has to come before the end time is computed, since that depends on the loop count.
    if (t->_loops < 0) {
        Log::Warning("Sequence: endless loops inside a sequence play once");
        t->_loops = 1;
    }
    if (at < 0) at = 0;
    t->_parent = this;
    t->_paused = false;
    TweenManager::Nested(t);
    // A 0.5 s tween with a 0.2 s delay and 2 loops, placed at 1, ends at 2.2.
    const double end = at + t->_delay + t->FullTime();
    _entries.push_back({at, end, t, {}, false});
    _duration = std::max(_duration, end);
    // Intervals and callbacks leave this alone, so a Join after AppendInterval still lines up with
    // the last placed tween.
    _lastStart = at;
    return true;
}

Sequence& Sequence::Append(TweenHandle tween) {
    Place(_duration, tween, "Append");
    return *this;
}

Sequence& Sequence::Join(TweenHandle tween) {
    Place(_lastStart, tween, "Join");
    return *this;
}

Sequence& Sequence::Insert(float atTime, TweenHandle tween) {
    Place(atTime, tween, "Insert");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (Editable("AppendInterval") && seconds > 0) _duration += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (!Editable("PrependInterval") || seconds <= 0) return *this;
    for (Entry& e : _entries) {
        e.start += seconds;
        e.end += seconds;
    }
    _lastStart += seconds;
    _duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(Callback fn) {
    // Takes no time: a tween appended next gets the same start, and the stable sort keeps the
    // callback ahead of it.
    if (Editable("AppendCallback")) _entries.push_back({_duration, _duration, nullptr, std::move(fn), false});
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, Callback fn) {
    if (!Editable("InsertCallback")) return *this;
    const double at = atTime > 0 ? atTime : 0;
    _entries.push_back({at, at, nullptr, std::move(fn), false});
    _duration = std::max(_duration, at);
    return *this;
}

void Sequence::Render(double total, bool fire) {
    const uint32_t stamp = ++_stamp;
    if (TargetLost()) { DieQuietly(); return; }
    double pos = total - _delay;
    if (pos < -kTimeEpsilon) {
        // A parent sequence rewound to before this one.
        if (_started && WalkTo(0, false, stamp)) return;
        _pos = 0;
        _complete = false;
        return;
    }
    bool atEnd = false;
    // StartAndClamp runs this before OnStart. Editable refuses additions once _started is set, so
    // the order holds from then on.
    const auto sortEntries = [this] {
        // Time order, insertion order among equals: forward renders go down the list, backward up.
        std::stable_sort(_entries.begin(), _entries.end(),
                         [](const Entry& a, const Entry& b) { return a.start < b.start; });
    };
    if (!StartAndClamp(pos, atEnd, fire, stamp, sortEntries)) return;
    if (WalkTo(pos, fire, stamp)) return;
    // Set before OnUpdate, so Elapsed() read there gives the new position.
    _pos = pos;
    if (fire && _onUpdate) {
        _onUpdate();
        if (Changed(stamp)) return;
    }
    UpdateCompletion(atEnd, fire);
}

bool Sequence::WalkTo(double pos, bool fire, uint32_t stamp) {
    const double d = _duration;
    if (d <= 0) {
        if (RenderTimeline(0, 0, fire, stamp)) return true;
        _lastPos = pos;
        return false;
    }
    const bool yoyo = _loopType == LoopType::Yoyo;
    int64_t l0 = 0, l1 = 0;
    double a0 = 0, a1 = 0;
    Split(_lastPos, l0, a0);
    Split(pos, l1, a1);
    // Timeline time of loop-local time x.
    auto map = [&](int64_t loop, double x) { return yoyo && loop % 2 == 1 ? d - x : x; };
    // With d = 2 and restart loops, going from 1.5 to 2.5 renders 1.5 to 2, silently 2 to 0, then
    // 0 to 0.5. The silent rewind also clears the fired flags, so callbacks fire again in the new
    // loop. Yoyo loops meet at the same timeline time and need no such jump.
    if (pos >= _lastPos) {
        for (int64_t l = l0; l <= l1; ++l) {
            const double a = l == l0 ? a0 : 0, b = l == l1 ? a1 : d;
            // A restart loop begins by putting every child back to its start, latest first.
            if (l > l0 && !yoyo && RenderTimeline(d, 0, false, stamp)) return true;
            if (RenderTimeline(map(l, a), map(l, b), fire, stamp)) return true;
        }
    } else {
        for (int64_t l = l0; l >= l1; --l) {
            const double a = l == l0 ? a0 : d, b = l == l1 ? a1 : 0;
            // Going back into the previous restart loop: its children stand at their ends.
            if (l < l0 && !yoyo && RenderTimeline(0, d, false, stamp)) return true;
            if (RenderTimeline(map(l, a), map(l, b), fire, stamp)) return true;
        }
    }
    // Not reached after a change: a nested render has stored its own position, which this one must
    // not overwrite.
    _lastPos = pos;
    return false;
}

bool Sequence::RenderTimeline(double from, double to, bool fire, uint32_t stamp) {
    if (to >= from) {
        for (size_t i = 0; i < _entries.size(); ++i) {
            Entry& e = _entries[i];
            // Relies on the entries being sorted by start.
            if (e.start - kTimeEpsilon > to) break;
            if (e.tween) {
                Tween* t = e.tween;
                if (t->_killed || (t->_complete && e.end <= from + kTimeEpsilon)) continue;
                t->Render(to - e.start, fire);
            } else {
                // Silent passes set the flag too, without calling the callback.
                if (e.fired) continue;
                e.fired = true;  // before the call, so a callback that re-enters does not fire it twice
                if (fire && e.callback) e.callback();
            }
            if (Changed(stamp)) return true;
        }
        return false;
    }
    // Latest first, so when two children drive the same value the earlier one writes last and its
    // value stands.
    for (size_t i = _entries.size(); i-- > 0;) {
        Entry& e = _entries[i];
        if (e.tween) {
            Tween* t = e.tween;
            // Going from 3 back to 1.5, a child spanning 0 to 1 stays finished, while one spanning
            // 2 to 3 gets Render(-0.5), a time before its own start.
            if (t->_killed || !t->_started || e.start > from + kTimeEpsilon || e.end < to) continue;
            t->Render(to - e.start, fire);
            // A callback exactly at `to` stays fired, except at 0, where it must be ready for the
            // next pass.
            if (Changed(stamp)) return true;
        } else if (to <= 0 || e.start - kTimeEpsilon > to) {
            e.fired = false;  // passed back over: fires again on the next forward pass
        }
    }
    return false;
}

void Sequence::KillChildren(bool notify) {
    for (Entry& e : _entries)
        if (e.tween) e.tween->MarkKilled(notify);
}

void Sequence::CollectChildren(std::vector<Tween*>& out) const {
    for (const Entry& e : _entries)
        if (e.tween) out.push_back(e.tween);
}

// Only resets the bookkeeping; no child is rendered here.
void Sequence::Rewound() {
    for (Entry& e : _entries) e.fired = false;
    _lastPos = 0;
}

} // namespace tn
