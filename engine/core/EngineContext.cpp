#include "core/EngineContext.h"

#include <cstdio>
#include <cstdlib>

namespace tn {

namespace {
std::mutex& CurrentMutex() {
    static auto* m = new std::mutex();  // never freed: usable however late in the process
    return *m;
}
} // namespace

size_t EngineContext::NextSlot() {
    static std::atomic<size_t> next{0};
    const size_t slot = next.fetch_add(1);
    if (slot >= kMaxStates) {
        std::fprintf(stderr, "EngineContext: more than %zu subsystem states; raise kMaxStates\n", kMaxStates);
        std::abort();
    }
    return slot;
}

EngineContext& EngineContext::MakeCurrent() {
    std::lock_guard lock(CurrentMutex());
    EngineContext* c = s_current.load(std::memory_order_acquire);
    if (!c) {
        c = new EngineContext();
        s_current.store(c, std::memory_order_release);
    }
    return *c;
}

void EngineContext::Create() { MakeCurrent(); }

void EngineContext::Destroy() {
    EngineContext* c = s_current.load(std::memory_order_acquire);
    if (!c) return;
    // It stays current while its states go, so one torn down can still reach the others.
    delete c;
    std::lock_guard lock(CurrentMutex());
    s_current.store(nullptr, std::memory_order_release);
}

void EngineContext::Reset() {
    Destroy();
    Create();
}

EngineContext::~EngineContext() {
    // Newest first, as function-local statics go; a state torn down may still ask for an older one.
    // One made during the teardown is torn down too.
    for (;;) {
        std::pair<size_t, Deleter> last;
        {
            std::lock_guard lock(_mutex);
            if (_made.empty()) break;
            last = _made.back();
            _made.pop_back();
        }
        void* p = _states[last.first].load(std::memory_order_acquire);
        last.second(p);
        _states[last.first].store(nullptr, std::memory_order_release);
    }
}

size_t EngineContext::StateCount() const {
    std::lock_guard lock(_mutex);
    return _made.size();
}

void* EngineContext::Adopt(size_t slot, void* fresh, Deleter destroy) {
    {
        std::lock_guard lock(_mutex);
        if (void* existing = _states[slot].load(std::memory_order_acquire)) {
            destroy(fresh);
            return existing;
        }
        _made.emplace_back(slot, destroy);
        _states[slot].store(fresh, std::memory_order_release);
    }
    return fresh;
}

} // namespace tn
