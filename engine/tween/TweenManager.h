#pragma once
// Owns and advances every tween, once per frame after the routines (Engine::Step calls Tick).
// Tweens are registered by target, so "stop every animation of this transform" is one call.
// Removal happens at fixed points: a killed tween is freed at the end of a Tick; one created during a
// Tick (in a callback) first advances on the next Tick.
// Hidden objects: unlike routines, a tween keeps running while its target's object is inactive and
// completes with its callbacks, so a sequence that chains screens never waits on a hidden piece.
// A pooled object's tweens are killed by whoever returns it to the pool (KillTarget).
#include "core/Object.h"
#include "tween/TweenHandle.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tn {

class Tween;

class TweenManager {
public:
    // Frame step: scaled tweens advance by dt, unscaled ones by unscaledDt.
    static void Tick(float dt, float unscaledDt);
    // Frees every tween without callbacks (engine shutdown).
    static void Reset();

    // Kills every tween of `target`, nested ones included. complete = true jumps each to its final state
    // and fires OnComplete first. Returns how many were killed.
    static int KillTarget(const Object* target, bool complete = false);
    static int KillId(std::string_view id, bool complete = false);
    // Every top-level tween and sequence.
    static int KillAll(bool complete = false);
    // A live tween of `target` has not finished yet (delayed and paused ones count unless playingOnly).
    static bool IsTweening(const Object* target, bool playingOnly = false);
    static std::vector<TweenHandle> TweensOf(const Object* target);
    // Live top-level tweens and sequences (not those nested in a sequence).
    static int Count();

    // Takes ownership of a new tween; Tweens and Sequence::Create call this.
    static Tween& Add(std::unique_ptr<Tween> tween);
    template <typename T> static T& Add(std::unique_ptr<T> tween) {
        T& ref = *tween;
        Add(std::unique_ptr<Tween>(std::move(tween)));
        return ref;
    }

private:
    friend class Tween;
    friend class TweenHandle;
    friend class Sequence;

    static Tween* Resolve(uint32_t slot, uint32_t generation);
    static void Bury(Tween* tween);
    static void Nested(Tween* tween);
    static void Register(Tween* tween);
    static void Unregister(Tween* tween);
    static void Compact();
    static void Free(Tween* tween);
    static std::vector<TweenHandle> Snapshot(const std::vector<Tween*>& tweens);
    static int KillList(const std::vector<TweenHandle>& list, bool complete);
};

} // namespace tn
