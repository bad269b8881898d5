/*
 * Declares the scene node and the templates that search it for components. Lookups test components
 * with dynamic_cast, so asking for a base class also finds derived ones, and they pass over
 * components already marked for destruction. Downward searches visit an object before its children
 * and, unless told otherwise, stop at inactive objects; the upward search ignores active state.
 * Returned pointers are borrowed, since the node keeps ownership of its components.
 */
#pragma once
// A named node of a scene: owns its components (the first is always its Transform) and, through the
// transform, its children. Created into the active scene unless a parent is given.
#include "core/Component.h"
#include "core/Object.h"
#include "core/RectTransform.h"
#include "core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace tn {

class Scene;

class GameObject final : public Object {
public:
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    // Same, with a RectTransform (interface objects).
    static GameObject* CreateUI(const std::string& name, Transform* parent = nullptr);

    ~GameObject() override;

    Transform* transform() const { return _transform; }
    // Null when the object was created with a plain Transform.
    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(_transform); }
    Scene* scene() const { return _scene; }

    // The object's own switch; it can be true while activeInHierarchy is false because an ancestor
    // is off.
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    std::string tag = "Untagged";
    int layer = 0;

    // The component is built first and then attached. On an active object Attach also activates it
    // before this returns, so values the caller sets through the returned pointer come after
    // activation; pass what is needed earlier as constructor arguments.
    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Returns the first match in the order components were added, or null. Asking for Transform
    // gives the object's own, which sits at the front of the list.
    template <typename T> T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        return out;
    }
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object ends the search of its whole branch, since nothing below it can be
        // active.
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : _transform->children())
            if (auto* t = child->gameObject()->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // One vector is filled by the whole recursion, giving parents before children and siblings in
    // order. The result is a snapshot of raw pointers that does not follow later changes.
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <typename T> T* GetComponentInParent() const {
        // Starts at this object itself, so a match here wins over one on an ancestor.
        for (Transform* t = _transform; t; t = t->parent())
            if (auto* c = t->gameObject()->template GetComponent<T>()) return c;
        return nullptr;
    }
    // A live view of the list: adding or removing a component can invalidate iterators into it,
    // which is why RefreshActive walks a copy.
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Path of names from the root, "Root/Child/Leaf".
    std::string Path() const;
    // Finds an active object by path ("Root/Child") or, without a slash, by name, in the loaded scenes.
    static GameObject* Find(std::string_view path);

protected:
    void DestroyNow() override;

private:
    friend class Component;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    GameObject(const std::string& name, bool ui);
    static GameObject* CreateImpl(const std::string& name, Transform* parent, bool ui);
    void Attach(std::unique_ptr<Component> c);
    void RemoveComponent(Component* c);
    // Recomputes activeInHierarchy below this object and sends enable/disable.
    void RefreshActive();
    void SetSceneRecursive(Scene* scene);
    template <typename T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        for (Transform* child : _transform->children())
            child->gameObject()->CollectInChildren(out, includeInactive);
    }

    std::vector<std::unique_ptr<Component>> _components;
    // Points at the first entry of _components, which owns it.
    Transform* _transform = nullptr;
    // When this is null, DestroyNow deletes the object directly instead of asking the scene to
    // release it.
    Scene* _scene = nullptr;
    size_t _sceneSlot = 0;
    size_t _rootSlot = 0;  // place among the scene's roots, while it is one
    bool _activeSelf = true;
    // Cached result of the own flag combined with the parent's cached value; RefreshActive keeps
    // it current and compares against it to detect changes.
    bool _activeInHierarchy = true;
};

// These bodies stand here because they need the complete GameObject type. They forward to the
// owner, so the component must already be attached.
template <typename T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInParent() const { return _gameObject->GetComponentInParent<T>(); }

} // namespace tn
