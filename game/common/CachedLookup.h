#pragma once
// The scene objects a component talks to, found once and kept while they live: a destroyed one reads
// as missing and is looked up again on the next use.
#include "core/Component.h"
#include "core/Ref.h"
#include "core/World.h"

// A manager reached through its Instance().
template <typename T> T* CachedInstance(tn::Ref<T>& slot) {
    if (!slot) slot = T::Instance();
    return slot.Get();
}

// A component found by a type it implements (an interface of a subsystem above the caller's).
template <typename T> T* CachedFind(tn::Ref<tn::Component>& slot) {
    if (tn::Component* c = slot.Get(); c && !c->IsDestroying()) return dynamic_cast<T*>(c);
    T* found = tn::World::FindObjectOfType<T>();
    slot = dynamic_cast<tn::Component*>(found);
    return found;
}
