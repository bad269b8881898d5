#pragma once
// A behaviour attached to a GameObject. The engine calls Awake when it is created (or first activated),
// Start before its first Update, Update once per frame while active and enabled, and OnDestroy last.
#include "core/Object.h"
#include "routine/Routine.h"

namespace tn {

class GameObject;
class Transform;
class RectTransform;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const { return _transform; }
    RectTransform* rectTransform() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool on);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;

    // Routines live as long as this component's object stays active.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    int runningRoutineCount() const { return _routineCount; }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    void DestroyNow() override;

    // For components that never need Start or Update (renderers, colliders, transforms): call in the
    // constructor and the frame loop skips them entirely, so large scenes only walk what ticks.
    void SetNeedsUpdate(bool on) { _needsUpdate = on; }

private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;
    GameObject* _gameObject = nullptr;
    Transform* _transform = nullptr;  // the object's, kept here so hot loops skip a hop
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false;   // OnEnable ran and OnDisable has not yet
    int _routineCount = 0;
    routine_detail::Entry* _routines = nullptr;  // this component's routines, linked through the scheduler
    bool _needsUpdate = true;
    int _updateSlot = -1;  // place in the list of every component
    int _tickSlot = -1;    // place in the list of components that update
    int _pendingSlot = -1; // place in the queue of a build scope, while waiting there
};

} // namespace tn
