#include "routine/RoutineScheduler.h"

#include "core/Component.h"
#include "core/Time.h"

#include <algorithm>

namespace tn {

namespace routine_detail {
int64_t CurrentFrame() { return Time::frameCount(); }
double CurrentTime() { return Time::time(); }
double CurrentRealTime() { return Time::unscaledTime(); }
} // namespace routine_detail

namespace {
constexpr double kEpsilon = 1e-6;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    auto e = std::make_unique<Entry>();
    e->id = ++Ctx()._nextId;
    e->owner = owner;
    e->ownerId = owner->id();
    e->routine = std::move(routine);
    Entry* raw = e.get();
    Ctx()._entries.push_back(std::move(e));
    Ctx()._byId[raw->id] = raw;
    raw->ownerNext = owner->_routines;
    if (raw->ownerNext) raw->ownerNext->ownerPrev = raw;
    owner->_routines = raw;
    ++owner->_routineCount;
    // Runs at once up to its first wait.
    Resume(*raw);
    RoutineHandle h{raw->id};
    if (!raw->dead && (raw->routine.done() || raw->stopRequested)) Finish(*raw);
    return h;
}

void RoutineScheduler::Resume(Entry& e) {
    // The innermost awaited routine is the one that waits.
    Routine::promise_type* p = &e.routine.handle().promise();
    while (p->child) p = p->child;
    p->wait = Routine::WaitKind::None;
    p->predicate = nullptr;
    ++e.resuming;
    Routine::Handle::from_promise(*p).resume();
    --e.resuming;
}

bool RoutineScheduler::Ready(Routine::promise_type& p) {
    int64_t frame = Time::frameCount();
    switch (p.wait) {
        case Routine::WaitKind::None: return true;
        case Routine::WaitKind::NextFrame: return frame > p.waitFrame;
        case Routine::WaitKind::GameTime: return frame > p.waitFrame && Time::time() + kEpsilon >= p.waitUntilTime;
        case Routine::WaitKind::RealTime:
            return frame > p.waitFrame && Time::unscaledTime() + kEpsilon >= p.waitUntilTime;
        case Routine::WaitKind::Until: return frame > p.waitFrame && (!p.predicate || p.predicate());
        case Routine::WaitKind::While: return frame > p.waitFrame && (!p.predicate || !p.predicate());
        case Routine::WaitKind::Child: return false;
    }
    return false;
}

void RoutineScheduler::Unlink(Entry& e) {
    if (!e.owner) return;
    // The owner is alive here: a dying owner lets go of its routines before it is freed. The id check
    // keeps a stray path from writing into a freed owner.
    if (Object::Resolve(e.ownerId) == e.owner) {
        if (e.ownerPrev) e.ownerPrev->ownerNext = e.ownerNext;
        else if (e.owner->_routines == &e) e.owner->_routines = e.ownerNext;
        if (e.ownerNext) e.ownerNext->ownerPrev = e.ownerPrev;
        --e.owner->_routineCount;
    }
    e.ownerPrev = e.ownerNext = nullptr;
    e.owner = nullptr;
}

void RoutineScheduler::StopEntry(Entry& e) {
    if (e.dead) return;
    if (e.resuming > 0) {
        e.stopRequested = true;
        Unlink(e);
        return;
    }
    Finish(e);
}

void RoutineScheduler::Finish(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    ++Ctx()._dead;
    Ctx()._byId.erase(e.id);
    Unlink(e);
    e.routine.Reset();  // destroys the frame and whatever it awaited
    // Outside a tick, free the dead in batches so that stopping n routines stays linear.
    if (Ctx()._tickDepth == 0 && Ctx()._dead > 64 && Ctx()._dead * 2 > Ctx()._entries.size()) Compact();
}

void RoutineScheduler::Compact() {
    if (Ctx()._dead == 0) return;
    std::erase_if(Ctx()._entries, [](const std::unique_ptr<Entry>& e) { return e->dead; });
    Ctx()._dead = 0;
}

void RoutineScheduler::Tick() {
    ContextState& st = Ctx();
    ++st._tickDepth;
    // Routines started during this pass have already run their first part.
    size_t n = st._entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = st._entries[i].get();
        if (e->dead) continue;
        if (!e->stopRequested && !e->routine.done()) {
            Routine::promise_type* p = &e->routine.handle().promise();
            while (p->child) p = p->child;
            if (!Ready(*p)) continue;
            Resume(*e);
        }
        if (!e->dead && e->resuming == 0 && (e->routine.done() || e->stopRequested)) Finish(*e);
    }
    if (--st._tickDepth == 0) Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    auto it = Ctx()._byId.find(handle.id);
    if (it == Ctx()._byId.end()) return;
    StopEntry(*it->second);
}

void RoutineScheduler::StopAllOf(Component* owner) {
    if (!owner) return;
    ++Ctx()._tickDepth;  // keep entries alive while frames are destroyed (their locals may stop others)
    while (Entry* e = owner->_routines) {
        StopEntry(*e);  // unlinks it from the list either way
        if (owner->_routines == e) break;
    }
    if (--Ctx()._tickDepth == 0 && Ctx()._dead > 64 && Ctx()._dead * 2 > Ctx()._entries.size()) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) {
    auto it = Ctx()._byId.find(handle.id);
    return it != Ctx()._byId.end() && !it->second->stopRequested && !it->second->routine.done();
}

size_t RoutineScheduler::Count() { return Ctx()._byId.size(); }

void RoutineScheduler::Reset() {
    ++Ctx()._tickDepth;
    for (auto& e : Ctx()._entries) {
        Unlink(*e);
        e->routine.Reset();
    }
    --Ctx()._tickDepth;
    Ctx()._entries.clear();
    Ctx()._byId.clear();
    Ctx()._dead = 0;
}

} // namespace tn
