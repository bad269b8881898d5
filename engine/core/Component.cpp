/*
 * Ties a component's enabling, routines and destruction to the active state of its object. World
 * does the activating, deactivating and unregistering, and RoutineScheduler holds the routines.
 */
#include "core/Component.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"
#include "routine/RoutineScheduler.h"

namespace tn {

Component::~Component() {
    // Every engine path stops routines before freeing a component; this keeps any other path safe.
    if (_routineCount > 0) RoutineScheduler::StopAllOf(this);
}


RectTransform* Component::rectTransform() const { return _gameObject ? _gameObject->rectTransform() : nullptr; }

bool Component::isActiveAndEnabled() const { return _enabled && _gameObject && _gameObject->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (_enabled == on) return;
    _enabled = on;
    // On an inactive object only the flag changes; neither OnEnable nor OnDisable is due.
    if (!_gameObject || !_gameObject->activeInHierarchy()) return;
    // A disabled component keeps its routines running; only deactivating the object stops them.
    if (on) World::Activate(this);
    else if (_enableCalled) {
        // Cleared first, so if OnDisable enables the component again, World::Activate finds no
        // OnEnable outstanding.
        _enableCalled = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_gameObject || !_gameObject->activeInHierarchy() || IsDestroying()) {
        Log::Warning("StartRoutine on inactive object '{}' ignored", _gameObject ? _gameObject->name : name);
        return {};
    }
    return RoutineScheduler::Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    RoutineScheduler::Stop(handle);
    // The caller's own handle is emptied too, so it no longer refers to the stopped routine.
    handle = {};
}

void Component::StopAllRoutines() {
    if (_routineCount > 0) RoutineScheduler::StopAllOf(this);
}

void Component::DestroyNow() {
    if (dynamic_cast<Transform*>(this)) {
        Log::Warning("a Transform cannot be destroyed on its own ('{}')", _gameObject ? _gameObject->name : "");
        return;
    }
    if (!_gameObject) return;
    World::Deactivate(this);
    // A component that never had Awake gets no OnDestroy. Routines stop after it, and
    // RemoveComponent stays last because no member may be touched once it returns.
    if (_awoken) OnDestroy();
    StopAllRoutines();
    World::Unregister(this);
    _gameObject->RemoveComponent(this);  // deletes this
}

} // namespace tn
