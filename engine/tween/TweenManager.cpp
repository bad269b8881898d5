/*
 * Stores tweens in a table of reusable slots and steps the top-level ones each tick. The slots own
 * the tweens, while the active list, the graveyard and the per-target index hold plain pointers
 * that must be dropped before a tween is destroyed. Killing therefore only marks and queues a
 * tween, and Compact frees the queue once the outermost Tick has finished its loop. Bulk kills
 * work from handles, which stay valid to test whatever the callbacks do.
 */
#include "tween/TweenManager.h"

#include "core/EngineContext.h"
#include "core/Log.h"
#include "tween/Tween.h"

#include <algorithm>
#include <unordered_map>

namespace tn {
namespace {

struct Slot {
    std::unique_ptr<Tween> tween;
    // Raised each time the slot is emptied, so handles to the previous tween stop matching. It
    // skips 0, which means the null handle.
    uint32_t generation = 1;
};

struct TweenState {  // this file's part of the engine context
    std::vector<Slot> _slots = std::vector<Slot>(1);     // slot 0 is the null handle
    std::vector<uint32_t> _freeSlots;
    std::vector<Tween*> _active;     // top-level, in creation order
    std::vector<Tween*> _graveyard;  // killed top-level tweens waiting to be freed
    std::unordered_map<uint64_t, std::vector<Tween*>> _byTarget;
    int _tickDepth = 0;
    bool _activeDirty = false;  // _active holds killed or nested tweens
};
TweenState& Tw() { return EngineContext::Current().Get<TweenState>(); }

// Puts the index in the high half and the generation in the low half, so index 2 with generation 3
// gives 0x0000000200000003. An object reusing an index under a new generation gets its own list.
uint64_t Key(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

} // namespace

Tween& TweenManager::Add(std::unique_ptr<Tween> tween) {
    uint32_t slot;
    if (!Tw()._freeSlots.empty()) {
        slot = Tw()._freeSlots.back();
        Tw()._freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(Tw()._slots.size());
        Tw()._slots.emplace_back();
    }
    Tween* raw = tween.get();
    raw->_slot = slot;
    raw->_generation = Tw()._slots[slot].generation;
    Tw()._slots[slot].tween = std::move(tween);
    // Every tween starts out as top-level. If it later joins a sequence, Nested marks the list
    // dirty and Compact drops it.
    Tw()._active.push_back(raw);
    return *raw;
}

Tween* TweenManager::Resolve(uint32_t slot, uint32_t generation) {
    if (generation == 0 || slot >= Tw()._slots.size()) return nullptr;
    const Slot& s = Tw()._slots[slot];
    if (s.generation != generation || !s.tween || s.tween->_killed) return nullptr;
    return s.tween.get();
}

void TweenManager::Tick(float dt, float unscaledDt) {
    TweenState& st = Tw();
    ++st._tickDepth;
    // Only the tweens present now: one created by a callback waits for the next tick.
    const size_t count = st._active.size();
    // Loops by index because a callback may add tweens and reallocate the vector. Entries are not
    // removed while a tick runs, so the first count positions stay valid.
    for (size_t i = 0; i < count; ++i) {
        Tween* t = st._active[i];
        if (!t->_killed && !t->_parent) t->Step(t->_unscaled ? unscaledDt : dt);
    }
    --st._tickDepth;
    if (st._tickDepth == 0) Compact();
}

// Freeing here would destroy a tween whose own code is still running, as MarkKilled goes on to
// read _onKill after this call.
void TweenManager::Bury(Tween* tween) {
    Tw()._graveyard.push_back(tween);
    Tw()._activeDirty = true;
}

void TweenManager::Nested(Tween*) { Tw()._activeDirty = true; }

void TweenManager::Compact() {
    if (Tw()._activeDirty) {
        // This has to run before the frees below, since the test reads each tween and the list
        // must not keep pointers to freed ones.
        std::erase_if(Tw()._active, [](const Tween* t) { return t->_killed || t->_parent; });
        Tw()._activeDirty = false;
    }
    // Freeing runs destructors of callbacks, which may not touch the manager: take the list first.
    std::vector<Tween*> dead;
    dead.swap(Tw()._graveyard);
    for (Tween* t : dead) Free(t);
}

// Children have slots of their own, so they are freed first, while the parent can still list them.
void TweenManager::Free(Tween* tween) {
    std::vector<Tween*> children;
    tween->CollectChildren(children);
    for (Tween* c : children) Free(c);
    if (tween->_hasTarget) Unregister(tween);
    Slot& s = Tw()._slots[tween->_slot];
    if (s.tween.get() != tween) return;
    // The tween is moved out and its slot retired before the destructor runs, so anything that
    // destructor triggers sees a slot already empty.
    std::unique_ptr<Tween> owned = std::move(s.tween);
    if (++s.generation == 0) s.generation = 1;
    Tw()._freeSlots.push_back(tween->_slot);
    owned.reset();
}

void TweenManager::Reset() {
    if (Tw()._tickDepth > 0) {
        // From inside a callback: stop everything now, free at the end of the tick.
        Log::Warning("TweenManager: Reset during a tick; tweens are killed and freed after it");
        for (Slot& s : Tw()._slots)
            if (s.tween && !s.tween->_parent) s.tween->MarkKilled(false);
        // The tweens must survive for now, because the Tick on the stack still holds its place in
        // _active.
        return;
    }
    std::vector<std::unique_ptr<Tween>> owned;
    Tw()._freeSlots.clear();
    for (uint32_t i = 1; i < Tw()._slots.size(); ++i) {
        Slot& s = Tw()._slots[i];
        if (s.tween) owned.push_back(std::move(s.tween));
        if (++s.generation == 0) s.generation = 1;  // old handles stay null
        Tw()._freeSlots.push_back(i);
    }
    // Slots are taken from the back of the list, so reversing hands out the lowest first: with
    // slots 1 to 3 the list becomes 3, 2, 1 and the next Add takes 1.
    std::reverse(Tw()._freeSlots.begin(), Tw()._freeSlots.end());
    Tw()._active.clear();
    Tw()._graveyard.clear();
    Tw()._byTarget.clear();
    Tw()._activeDirty = false;
    // Destroys the tweens last, when no table points to them any more.
    owned.clear();
}

void TweenManager::Register(Tween* tween) { Tw()._byTarget[Key(tween->_target.id())].push_back(tween); }

void TweenManager::Unregister(Tween* tween) {
    auto it = Tw()._byTarget.find(Key(tween->_target.id()));
    if (it == Tw()._byTarget.end()) return;
    std::erase(it->second, tween);
    // Dropping empty lists keeps the map from growing with every target ever animated.
    if (it->second.empty()) Tw()._byTarget.erase(it);
}

std::vector<TweenHandle> TweenManager::Snapshot(const std::vector<Tween*>& tweens) {
    std::vector<TweenHandle> out;
    out.reserve(tweens.size());
    for (Tween* t : tweens)
        if (!t->_killed) out.emplace_back(t);
    return out;
}

int TweenManager::KillList(const std::vector<TweenHandle>& list, bool complete) {
    // Handles, because completing one tween may run callbacks that kill or create others.
    int killed = 0;
    for (const TweenHandle& h : list) {
        // A tween that an earlier kill in this pass already took down no longer resolves, so it is
        // neither killed twice nor counted.
        if (Tween* t = h.Get()) {
            t->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

int TweenManager::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    auto it = Tw()._byTarget.find(Key(target->id()));
    if (it == Tw()._byTarget.end()) return 0;
    // The snapshot copies the list first, because callbacks may register tweens and change it
    // during the kills.
    return KillList(Snapshot(it->second), complete);
}

int TweenManager::KillId(std::string_view id, bool complete) {
    std::vector<Tween*> matching;
    // Ids have no index, so this scans every slot, which also finds nested tweens.
    for (Slot& s : Tw()._slots)
        if (s.tween && !s.tween->_killed && s.tween->_id == id) matching.push_back(s.tween.get());
    return KillList(Snapshot(matching), complete);
}

int TweenManager::KillAll(bool complete) {
    std::vector<Tween*> top;
    for (Tween* t : Tw()._active)
        if (!t->_killed && !t->_parent) top.push_back(t);
    return KillList(Snapshot(top), complete);
}

bool TweenManager::IsTweening(const Object* target, bool playingOnly) {
    if (!target) return false;
    auto it = Tw()._byTarget.find(Key(target->id()));
    if (it == Tw()._byTarget.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const Tween* t) { return t->IsAnimating(playingOnly); });
}

std::vector<TweenHandle> TweenManager::TweensOf(const Object* target) {
    if (!target) return {};
    auto it = Tw()._byTarget.find(Key(target->id()));
    if (it == Tw()._byTarget.end()) return {};
    return Snapshot(it->second);
}

int TweenManager::Count() {
    int n = 0;
    for (const Tween* t : Tw()._active)
        if (!t->_killed && !t->_parent) ++n;
    return n;
}

} // namespace tn
