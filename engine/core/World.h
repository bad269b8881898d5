#pragma once
// The engine's list of live components in creation order, and the lifecycle calls made on them.
// Awake/OnEnable of objects created inside a BuildScope wait until the scope ends, so builders can
// set fields first (the way a template's saved fields exist before its Awake).
#include "core/EngineContext.h"

#include <cstddef>
#include <vector>

namespace tn {

class Component;

class World {
public:
    static void Register(Component* c);
    static void Unregister(Component* c);
    // Awake (once) and OnEnable, or queued while a build scope is open.
    static void Activate(Component* c);
    static void Deactivate(Component* c);
    static bool IsBuilding();

    // Frame steps.
    static void UpdateAll();
    static void BroadcastPause(bool paused);
    static void BroadcastQuit();

    template <typename T> static T* FindObjectOfType(bool includeInactive = false);
    template <typename T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    static const std::vector<Component*>& All() { return Ctx()._all; }
    static size_t Count();
    static void Reset();

private:
    friend class BuildScope;
    static void FlushPending();
    struct ContextState {  // this class's part of the engine context
        std::vector<Component*> _all;
        std::vector<Component*> _pending;
        int _buildDepth = 0;
        size_t _holes = 0;
        std::vector<Component*> _ticking;  // the components that Start and Update
        size_t _tickHoles = 0;
    };
    static ContextState& Ctx() { return EngineContext::Current().Get<ContextState>(); }
};

class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

} // namespace tn

#include "core/GameObject.h"

namespace tn {

template <typename T> T* World::FindObjectOfType(bool includeInactive) {
    for (Component* c : Ctx()._all)
        if (c && !c->IsDestroying() && !c->gameObject()->IsDestroying())
            if (auto* t = dynamic_cast<T*>(c); t && (includeInactive || c->gameObject()->activeInHierarchy())) return t;
    return nullptr;
}
template <typename T> std::vector<T*> World::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Component* c : Ctx()._all)
        if (c && !c->IsDestroying() && !c->gameObject()->IsDestroying())
            if (auto* t = dynamic_cast<T*>(c); t && (includeInactive || c->gameObject()->activeInHierarchy())) out.push_back(t);
    return out;
}

template <typename T> T* FindObjectOfType(bool includeInactive = false) { return World::FindObjectOfType<T>(includeInactive); }
template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::FindObjectsOfType<T>(includeInactive);
}

} // namespace tn
