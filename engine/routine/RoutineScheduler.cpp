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
    e->id = ++_nextId;
    e->owner = owner;
    e->routine = std::move(routine);
    Entry* raw = e.get();
    _entries.push_back(std::move(e));
    _byId[raw->id] = raw;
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
    Entry* prev = _running;
    _running = &e;
    Routine::Handle::from_promise(*p).resume();
    _running = prev;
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

void RoutineScheduler::Finish(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    ++_dead;
    _byId.erase(e.id);
    if (e.owner) --e.owner->_routineCount;
    e.routine.Reset();  // destroys the frame and whatever it awaited
    if (_tickDepth == 0) Compact();
}

void RoutineScheduler::Compact() {
    if (_dead == 0) return;
    std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return e->dead; });
    _dead = 0;
}

void RoutineScheduler::Tick() {
    ++_tickDepth;
    // Routines started during this pass have already run their first part.
    size_t n = _entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = _entries[i].get();
        if (e->dead) continue;
        if (!e->stopRequested && !e->routine.done()) {
            Routine::promise_type* p = &e->routine.handle().promise();
            while (p->child) p = p->child;
            if (!Ready(*p)) continue;
            Resume(*e);
        }
        if (!e->dead && (e->routine.done() || e->stopRequested)) Finish(*e);
    }
    if (--_tickDepth == 0) Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    auto it = _byId.find(handle.id);
    if (it == _byId.end()) return;
    Entry* e = it->second;
    // A routine that stops itself is torn down once it suspends.
    if (e == _running) { e->stopRequested = true; return; }
    Finish(*e);
}

void RoutineScheduler::StopAllOf(Component* owner) {
    ++_tickDepth;  // keep pointers stable while we walk
    for (size_t i = 0; i < _entries.size() && owner->_routineCount > 0; ++i) {
        Entry* e = _entries[i].get();
        if (e->dead || e->owner != owner) continue;
        if (e == _running) { e->stopRequested = true; continue; }
        Finish(*e);
    }
    if (--_tickDepth == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) {
    auto it = _byId.find(handle.id);
    return it != _byId.end() && !it->second->stopRequested && !it->second->routine.done();
}

size_t RoutineScheduler::Count() { return _byId.size(); }

void RoutineScheduler::Reset() {
    ++_tickDepth;
    for (auto& e : _entries) e->routine.Reset();
    --_tickDepth;
    _entries.clear();
    _byId.clear();
    _dead = 0;
    _running = nullptr;
}

} // namespace tn
