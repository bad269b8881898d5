#include "core/World.h"

#include "core/Component.h"
#include "core/GameObject.h"

#include <algorithm>

namespace tn {

void World::Register(Component* c) {
    c->_updateSlot = static_cast<int>(_all.size());
    _all.push_back(c);
    if (c->_needsUpdate) {
        c->_tickSlot = static_cast<int>(_ticking.size());
        _ticking.push_back(c);
    }
}

void World::Unregister(Component* c) {
    if (c->_updateSlot >= 0 && static_cast<size_t>(c->_updateSlot) < _all.size() && _all[c->_updateSlot] == c) {
        _all[c->_updateSlot] = nullptr;
        ++_holes;
    }
    c->_updateSlot = -1;
    if (c->_tickSlot >= 0 && static_cast<size_t>(c->_tickSlot) < _ticking.size() && _ticking[c->_tickSlot] == c) {
        _ticking[c->_tickSlot] = nullptr;
        ++_tickHoles;
    }
    c->_tickSlot = -1;
    if (c->_pendingSlot >= 0 && static_cast<size_t>(c->_pendingSlot) < _pending.size() && _pending[c->_pendingSlot] == c)
        _pending[c->_pendingSlot] = nullptr;
    c->_pendingSlot = -1;
}

bool World::IsBuilding() { return _buildDepth > 0; }

void World::Activate(Component* c) {
    if (_buildDepth > 0 && !c->_awoken) {
        if (c->_pendingSlot < 0) {
            c->_pendingSlot = static_cast<int>(_pending.size());
            _pending.push_back(c);
        }
        return;
    }
    GameObject* go = c->_gameObject;
    if (!go || !go->activeInHierarchy() || c->IsDestroying()) return;
    if (!c->_awoken) {
        c->_awoken = true;
        c->Awake();
        if (!go->activeInHierarchy() || c->IsDestroying()) return;
    }
    if (c->_enabled && !c->_enableCalled) {
        c->_enableCalled = true;
        c->OnEnable();
    }
}

void World::Deactivate(Component* c) {
    if (c->_enableCalled) {
        c->_enableCalled = false;
        c->OnDisable();
    }
    c->StopAllRoutines();
}

void World::FlushPending() {
    // Objects built in the scope wake in creation order; more may be queued while we go.
    for (size_t i = 0; i < _pending.size(); ++i) {
        Component* c = _pending[i];
        if (!c) continue;
        _pending[i] = nullptr;
        c->_pendingSlot = -1;
        Activate(c);
    }
    _pending.clear();
}

BuildScope::BuildScope() { ++World::_buildDepth; }

BuildScope::~BuildScope() {
    if (--World::_buildDepth == 0) World::FlushPending();
}

void World::UpdateAll() {
    if (_holes > 64 && _holes * 2 > _all.size()) {
        size_t w = 0;
        for (Component* c : _all)
            if (c) { c->_updateSlot = static_cast<int>(w); _all[w++] = c; }
        _all.resize(w);
        _holes = 0;
    }
    if (_tickHoles > 64 && _tickHoles * 2 > _ticking.size()) {
        size_t w = 0;
        for (Component* c : _ticking)
            if (c) { c->_tickSlot = static_cast<int>(w); _ticking[w++] = c; }
        _ticking.resize(w);
        _tickHoles = 0;
    }
    // Components added during this pass start next frame.
    size_t n = _ticking.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = _ticking[i];
        // OnEnable has run and OnDisable has not: awake, enabled and active, without touching the object.
        if (!c || !c->_enableCalled || c->IsDestroying()) continue;
        if (!c->_started) {
            c->_started = true;
            c->Start();
            if (_ticking[i] != c || !c->_enableCalled) continue;
        }
        c->Update();
    }
}

void World::BroadcastPause(bool paused) {
    size_t n = _all.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = _all[i]; c && c->isActiveAndEnabled() && c->_awoken) c->OnApplicationPause(paused);
}

void World::BroadcastQuit() {
    size_t n = _all.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = _all[i]; c && c->isActiveAndEnabled() && c->_awoken) c->OnApplicationQuit();
}

size_t World::Count() { return _all.size() - _holes; }

void World::Reset() {
    _all.clear();
    _ticking.clear();
    _pending.clear();
    _holes = 0;
    _tickHoles = 0;
    _buildDepth = 0;
}

} // namespace tn
