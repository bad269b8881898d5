#pragma once
// Runs every started routine once per frame, after the components' Update.
#include "routine/Routine.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace tn {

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
    struct Entry {
        uint64_t id;
        Component* owner;
        Routine routine;
        bool stopRequested = false;
        bool dead = false;
    };
    static bool Ready(Routine::promise_type& p);
    static void Resume(Entry& e);
    static void Finish(Entry& e);
    static void Compact();
    static inline std::vector<std::unique_ptr<Entry>> _entries;
    static inline std::unordered_map<uint64_t, Entry*> _byId;
    static inline size_t _dead = 0;
    static inline int _tickDepth = 0;
    static inline uint64_t _nextId = 0;
    static inline Entry* _running = nullptr;
};

// Awaits an independently started routine (by handle) until it ends.
inline WaitWhile WaitForRoutine(RoutineHandle h) {
    return WaitWhile([h] { return RoutineScheduler::IsRunning(h); });
}

} // namespace tn
