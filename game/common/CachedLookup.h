#pragma once
// The scene objects a component talks to, found once and kept while they live: a destroyed one reads
// as missing and is looked up again on the next use.
#include "core/Component.h"
#include "core/Ref.h"

// A manager reached through its Instance().
template <typename T> T* CachedInstance(tn::Ref<T>& slot) {
    if (!slot) slot = T::Instance();
    return slot.Get();
}
