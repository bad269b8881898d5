/*
 * Tracks the components of the current context and drives their callbacks. Register puts each one
 * in _all, and in _ticking if it needs updates; Unregister blanks its entries, so loops that are
 * under way keep their indexes. Activate runs Awake and OnEnable, but while a BuildScope is open
 * it queues components that have not woken, and the outermost scope's end flushes that queue.
 * UpdateAll then calls Start once before a component's first Update.
 */
#include "core/World.h"

#include "core/Component.h"
#include "core/GameObject.h"

#include <algorithm>

namespace tn {

void World::Register(Component* c) {
    c->_updateSlot = static_cast<int>(Ctx()._all.size());
    Ctx()._all.push_back(c);
    if (c->_needsUpdate) {
        c->_tickSlot = static_cast<int>(Ctx()._ticking.size());
        Ctx()._ticking.push_back(c);
    }
}

void World::Unregister(Component* c) {
    if (c->_updateSlot >= 0 && static_cast<size_t>(c->_updateSlot) < Ctx()._all.size() && Ctx()._all[c->_updateSlot] == c) {
        Ctx()._all[c->_updateSlot] = nullptr;
        ++Ctx()._holes;
    }
    c->_updateSlot = -1;
    if (c->_tickSlot >= 0 && static_cast<size_t>(c->_tickSlot) < Ctx()._ticking.size() && Ctx()._ticking[c->_tickSlot] == c) {
        Ctx()._ticking[c->_tickSlot] = nullptr;
        ++Ctx()._tickHoles;
    }
    c->_tickSlot = -1;
    // Pending gaps are not counted, because FlushPending skips nulls and empties the whole list at
    // the end.
    if (c->_pendingSlot >= 0 && static_cast<size_t>(c->_pendingSlot) < Ctx()._pending.size() && Ctx()._pending[c->_pendingSlot] == c)
        Ctx()._pending[c->_pendingSlot] = nullptr;
    c->_pendingSlot = -1;
}

bool World::IsBuilding() { return Ctx()._buildDepth > 0; }

void World::Activate(Component* c) {
    if (Ctx()._buildDepth > 0 && !c->_awoken) {
        if (c->_pendingSlot < 0) {
            c->_pendingSlot = static_cast<int>(Ctx()._pending.size());
            Ctx()._pending.push_back(c);
        }
        return;
    }
    GameObject* go = c->_gameObject;
    if (!go || !go->activeInHierarchy() || c->IsDestroying()) return;
    if (!c->_awoken) {
        // Set before the call, so an Activate made from inside Awake cannot run Awake twice.
        c->_awoken = true;
        c->Awake();
        // Awake may have switched the object off or destroyed it; OnEnable must not follow then.
        if (!go->activeInHierarchy() || c->IsDestroying()) return;
    }
    if (c->_enabled && !c->_enableCalled) {
        c->_enableCalled = true;
        c->OnEnable();
    }
}

void World::Deactivate(Component* c) {
    // OnDisable is paired with an earlier OnEnable, so a component that was never enabled gets
    // none.
    if (c->_enableCalled) {
        c->_enableCalled = false;
        c->OnDisable();
    }
    c->StopAllRoutines();
}

void World::FlushPending() {
    // Objects built in the scope wake in creation order; more may be queued while we go.
    for (size_t i = 0; i < Ctx()._pending.size(); ++i) {
        Component* c = Ctx()._pending[i];
        if (!c) continue;
        // The entry is cleared first, so that a component can be queued again from its own
        // callbacks. If a scope closes inside Awake, the nested flush drains the rest and clears
        // the list, and this loop then stops at its size check.
        Ctx()._pending[i] = nullptr;
        c->_pendingSlot = -1;
        Activate(c);
    }
    Ctx()._pending.clear();
}

BuildScope::BuildScope() { ++World::Ctx()._buildDepth; }

BuildScope::~BuildScope() {
    if (--World::Ctx()._buildDepth == 0) World::FlushPending();
}

void World::UpdateAll() {
    ContextState& st = Ctx();
    // Packs only when gaps are both many and over half the list: 70 gaps in 100 entries qualify,
    // 70 in 200 do not. It happens before the pass, since the loop below relies on fixed indexes.
    if (st._holes > 64 && st._holes * 2 > st._all.size()) {
        size_t w = 0;
        for (Component* c : st._all)
            if (c) { c->_updateSlot = static_cast<int>(w); st._all[w++] = c; }
        st._all.resize(w);
        st._holes = 0;
    }
    if (st._tickHoles > 64 && st._tickHoles * 2 > st._ticking.size()) {
        size_t w = 0;
        for (Component* c : st._ticking)
            if (c) { c->_tickSlot = static_cast<int>(w); st._ticking[w++] = c; }
        st._ticking.resize(w);
        st._tickHoles = 0;
    }
    // Components added during this pass start next frame.
    size_t n = st._ticking.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = st._ticking[i];
        // OnEnable has run and OnDisable has not: awake, enabled and active, without touching the object.
        if (!c || !c->_enableCalled || c->IsDestroying()) continue;
        if (!c->_started) {
            c->_started = true;
            c->Start();
            // If Start unregistered c, its slot is null; testing the slot first avoids reading a
            // component that may be gone.
            if (st._ticking[i] != c || !c->_enableCalled) continue;
        }
        c->Update();
    }
}

void World::BroadcastPause(bool paused) {
    // The count is taken up front, so components registered by a handler are not told.
    size_t n = Ctx()._all.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = Ctx()._all[i]; c && c->isActiveAndEnabled() && c->_awoken) c->OnApplicationPause(paused);
}

void World::BroadcastQuit() {
    size_t n = Ctx()._all.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = Ctx()._all[i]; c && c->isActiveAndEnabled() && c->_awoken) c->OnApplicationQuit();
}

size_t World::Count() { return Ctx()._all.size() - Ctx()._holes; }

// Components keep their old slot numbers, but the bounds and identity tests in Unregister stop a
// late call from blanking another's entry. No BuildScope may be open here, as its end would take
// the depth below zero.
void World::Reset() {
    Ctx()._all.clear();
    Ctx()._ticking.clear();
    Ctx()._pending.clear();
    Ctx()._holes = 0;
    Ctx()._tickHoles = 0;
    Ctx()._buildDepth = 0;
}

} // namespace tn
