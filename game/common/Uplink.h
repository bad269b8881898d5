#pragma once
// The one way a lower subsystem reaches one above it (the board opening the level-end screens, the
// room pieces asking the lobby for its camera). The lower folder declares what it needs as an
// interface of its own, in one small header named I<Name>.h beside the code that calls it; the
// subsystem above implements it, and the scene builder (or the implementing component while it
// lives) plugs the implementation in here. Callers find it with Get() and go on without it when
// nothing is plugged, as outside the scene that gives it.
//
// One implementation per interface at a time; the newest plug wins. A plug given an owner reads as
// empty once that component is destroyed or on its way out, so a scene change never leaves a
// dangling implementation. Every slot is emptied by GameStatics::ResetAll.
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"

#include <typeindex>

namespace uplink_detail {

struct Slot {
    void* impl = nullptr;
    tn::Ref<tn::Component> owner;
    bool owned = false;
};

// The slot of one interface, made on first use; its address never changes.
Slot& SlotOf(std::type_index type);

} // namespace uplink_detail

template <class I> class Uplink {
public:
    // Plugs `impl` in; with `owner`, it reads as unplugged once that component is gone.
    static void Plug(I* impl, const tn::Component* owner = nullptr) {
        uplink_detail::Slot& s = TheSlot();
        s.impl = impl;
        s.owner = const_cast<tn::Component*>(owner);
        s.owned = impl && owner;
    }
    // Unplugs `impl` if it is the one plugged (a later plug is left alone).
    static void Unplug(const I* impl) {
        uplink_detail::Slot& s = TheSlot();
        if (s.impl == static_cast<const void*>(impl)) s = {};
    }
    // The plugged implementation, or null.
    static I* Get() {
        uplink_detail::Slot& s = TheSlot();
        if (s.owned) {
            const tn::Component* c = s.owner.Get();
            if (!c || c->IsDestroying() || (c->gameObject() && c->gameObject()->IsDestroying())) s = {};
        }
        return static_cast<I*>(s.impl);
    }

private:
    static uplink_detail::Slot& TheSlot() {
        static uplink_detail::Slot& slot = uplink_detail::SlotOf(typeid(I));
        return slot;
    }
};
