/*
 * Tracks live objects in a slot table and delays their destruction until a flush. An id pairs a
 * slot index with a generation; freeing a slot raises the generation, so old ids stop resolving
 * when the slot is reused. Destroy requests store ids rather than pointers, so a request may
 * outlive its object.
 */
#include "core/Object.h"

#include "core/Time.h"

#include <algorithm>
#include <vector>

namespace tn {
namespace {

struct Slot {
    Object* obj = nullptr;
    uint32_t generation = 1;
};

struct PendingDestroy {
    ObjectId id;
    double dueTime;
};

std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);  // index 0 is the null id
    return slots;
}
std::vector<uint32_t>& FreeList() {
    static std::vector<uint32_t> list;
    return list;
}
std::vector<PendingDestroy>& Pending() {
    static std::vector<PendingDestroy> list;
    return list;
}
size_t g_live = 0;

} // namespace

Object::Object() {
    auto& slots = Slots();
    auto& free = FreeList();
    uint32_t index;
    // Freed slots are reused last in, first out; the table grows only when none is free.
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].obj = this;
    _id = {index, slots[index].generation};
    ++g_live;
}

Object::~Object() {
    auto& slots = Slots();
    if (_id.index < slots.size() && slots[_id.index].obj == this) {
        slots[_id.index].obj = nullptr;
        ++slots[_id.index].generation;
        // Generations start at 1, and a wrapped counter skips 0, the value in a default ObjectId.
        if (slots[_id.index].generation == 0) slots[_id.index].generation = 1;
        FreeList().push_back(_id.index);
        --g_live;
    }
}

Object* Object::Resolve(ObjectId id) {
    if (!id.IsValid()) return nullptr;
    auto& slots = Slots();
    if (id.index >= slots.size()) return nullptr;
    const Slot& s = slots[id.index];
    // If slot 5 was freed at generation 1 and reused at 2, id {5, 1} gives null while {5, 2} gives
    // the new object.
    return s.generation == id.generation ? s.obj : nullptr;
}

void Object::Destroy(Object* obj, float delay) {
    if (!obj) return;
    // Only an undelayed request marks the object now, and a repeat of it is dropped. A delayed one
    // leaves IsDestroying false until it falls due.
    if (delay <= 0.0f) {
        if (obj->_destroying) return;
        obj->_destroying = true;
    }
    Pending().push_back({obj->_id, Time::time() + std::max(0.0f, delay)});
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj) return;
    obj->_destroying = true;
    obj->DestroyNow();
}

void ObjectRegistry::FlushDestroys() {
    auto& pending = Pending();
    if (pending.empty()) return;
    const double now = Time::time();
    // Due entries go in the order they were asked for; Destroy calls made by OnDestroy handlers land in
    // the same flush, after them. Entries not yet due keep their order. One pass per round: linear.
    std::vector<PendingDestroy> later;
    std::vector<PendingDestroy> round;
    while (!pending.empty()) {
        round.clear();
        // Emptying the queue first lets handlers add requests without disturbing the loop over
        // `round`; the outer loop then picks them up.
        round.swap(pending);
        for (const PendingDestroy& p : round) {
            if (p.dueTime > now + 1e-9) { later.push_back(p); continue; }
            // Null when the object is already gone, for example through its parent or an earlier
            // request.
            if (Object* obj = Object::Resolve(p.id)) {
                obj->_destroying = true;
                obj->DestroyNow();
            }
        }
    }
    pending.swap(later);
}

size_t ObjectRegistry::LiveCount() { return g_live; }

void ObjectRegistry::Reset() { Pending().clear(); }

} // namespace tn
