#pragma once
// Runs every started routine once per frame, after the components' Update.
//
// Each routine is linked into its owner's own list, so stopping an owner's routines costs what it owns,
// not what runs. A routine may stop itself, another routine that is on the stack, or end its
// own owner (destroy it, load a scene): its frame is then freed once it suspends, and the owner, which
// may be gone by then, is let go at once and never touched again.
#include "core/EngineContext.h"
#include "core/Object.h"
#include "routine/Routine.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace tn {

namespace routine_detail {
struct Entry {
    uint64_t id;
    Component* owner;      // null once let go of (stopped, or its owner is dying)
    ObjectId ownerId;
    Entry* ownerPrev = nullptr;  // neighbours in the owner's list
    Entry* ownerNext = nullptr;
    Routine routine;
    int resuming = 0;      // on the call stack: its frame must outlive this resume
    bool stopRequested = false;
    bool dead = false;
};
} // namespace routine_detail

class RoutineScheduler {
public:
    static RoutineHandle Start(Component* owner, Routine routine);
    static void Stop(RoutineHandle handle);
    static void StopAllOf(Component* owner);
    static bool IsRunning(RoutineHandle handle);
    static size_t Count();

    // Frame step.
    static void Tick();
    static void Reset();

private:
    using Entry = routine_detail::Entry;
    static bool Ready(Routine::promise_type& p);
    static void Resume(Entry& e);
    // Ends a routine now, or at its next suspension when it is on the stack.
    static void StopEntry(Entry& e);
    static void Finish(Entry& e);
    static void Unlink(Entry& e);
    static void Compact();
    struct ContextState {  // this class's part of the engine context
        std::vector<std::unique_ptr<Entry>> _entries;
        std::unordered_map<uint64_t, Entry*> _byId;
        size_t _dead = 0;
        int _tickDepth = 0;
        uint64_t _nextId = 0;
    };
    static ContextState& Ctx() { return EngineContext::Current().Get<ContextState>(); }
};

// Awaits an independently started routine (by handle) until it ends.
inline WaitWhile WaitForRoutine(RoutineHandle h) {
    return WaitWhile([h] { return RoutineScheduler::IsRunning(h); });
}

} // namespace tn
