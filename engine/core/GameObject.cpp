/*
 * Builds, activates, searches and tears down the nodes of the scene tree. Creation hands ownership
 * to a scene, places the node under its parent or among the roots, then activates its transform.
 * Active state flows downward: a changed flag is recomputed, told to the components and passed on
 * to the children. Teardown removes children before components and ends with the node deleting
 * itself.
 */
#include "core/GameObject.h"

#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/World.h"

#include <algorithm>

namespace tn {

GameObject::GameObject(const std::string& n, bool ui) {
    name = n;
    std::unique_ptr<Transform> t = ui ? std::make_unique<RectTransform>() : std::make_unique<Transform>();
    _transform = t.get();
    _transform->_gameObject = this;
    // The transform is itself a component, so its component-side pointer refers to itself. Attach
    // does this wiring for later components; here it is done by hand. Activation waits for
    // CreateImpl, after scene and parent are set.
    _transform->Component::_transform = _transform;
    _transform->name = n;
    _components.push_back(std::move(t));
    World::Register(_transform);
}

GameObject::~GameObject() = default;

GameObject* GameObject::CreateImpl(const std::string& name, Transform* parent, bool ui) {
    std::unique_ptr<GameObject> owned(new GameObject(name, ui));
    GameObject* go = owned.get();
    Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
    // The scene owns the object from here on, so `go` is a borrowed pointer. A child goes to its
    // parent's scene, even when another scene is active.
    scene->Own(std::move(owned));
    if (parent) {
        go->transform()->SetParent(parent, false);
    } else {
        scene->AddRoot(go);
        ++Scene::s_hierarchyVersion;
    }
    World::Activate(go->transform());
    return go;
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) { return CreateImpl(name, parent, false); }

GameObject* GameObject::CreateUI(const std::string& name, Transform* parent) { return CreateImpl(name, parent, true); }

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_gameObject = this;
    raw->_transform = _transform;
    if (raw->name.empty()) raw->name = name;
    _components.push_back(std::move(c));
    // Registration and activation come last, when the back pointers and name are already set. On
    // an inactive object the component is only registered, and RefreshActive activates it later.
    World::Register(raw);
    if (_activeInHierarchy) World::Activate(raw);
}

void GameObject::RemoveComponent(Component* c) {
    auto it = std::find_if(_components.begin(), _components.end(), [c](auto& p) { return p.get() == c; });
    if (it != _components.end()) _components.erase(it);
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActive();
}

void GameObject::RefreshActive() {
    Transform* p = _transform->parent();
    // With _activeSelf true under an inactive parent, `now` is false. An unchanged result ends the
    // walk, because descendants depend on this object only through that flag.
    bool now = _activeSelf && (!p || p->gameObject()->_activeInHierarchy);
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // Components may add or remove components while being told; walk a snapshot.
    std::vector<Component*> snapshot;
    snapshot.reserve(_components.size());
    for (auto& c : _components) snapshot.push_back(c.get());
    // Ids are taken before any handler runs: a handler may delete a later component, and resolving
    // its id detects that without touching the dangling pointer.
    std::vector<ObjectId> ids;
    for (Component* c : snapshot) ids.push_back(c->id());
    for (size_t i = 0; i < snapshot.size(); ++i) {
        if (!Object::Resolve(ids[i])) continue;
        if (now) World::Activate(snapshot[i]);
        else World::Deactivate(snapshot[i]);
        if (_activeInHierarchy != now) return;  // a handler flipped us back; that call did the rest
    }
    std::vector<Transform*> kids = _transform->children();
    for (Transform* k : kids) k->gameObject()->RefreshActive();
}

void GameObject::SetSceneRecursive(Scene* scene) {
    if (_scene != scene) {
        // `owned` carries ownership from the old scene to the new one, so the object survives the
        // move. Children are visited even if this object is already in the target scene.
        std::unique_ptr<GameObject> owned = _scene ? _scene->Release(this) : nullptr;
        if (owned) scene->Own(std::move(owned));
    }
    for (Transform* k : _transform->children()) k->gameObject()->SetSceneRecursive(scene);
}

std::string GameObject::Path() const {
    std::string path = name;
    for (Transform* t = _transform->parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
    return path;
}

GameObject* GameObject::Find(std::string_view path) {
    bool hasSlash = path.find('/') != std::string_view::npos;
    for (Scene* s : SceneManager::loadedScenes()) {
        for (GameObject* root : s->GetRootGameObjects()) {
            if (hasSlash) {
                // For "Root/Child/Leaf" the root must be named "Root" and its transform searches
                // for "Child/Leaf". A failed search moves on to the next root, which may have the
                // same name.
                size_t slash = path.find('/');
                if (root->name != path.substr(0, slash)) continue;
                Transform* t = root->transform()->Find(path.substr(slash + 1));
                if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
            } else {
                std::vector<Transform*> stack{root->transform()};
                while (!stack.empty()) {
                    Transform* t = stack.back();
                    stack.pop_back();
                    // Descendants of an inactive object are inactive too, so the whole branch is
                    // skipped.
                    if (!t->gameObject()->activeInHierarchy()) continue;
                    if (t->gameObject()->name == path) return t->gameObject();
                    // Pushed in reverse so that the first child is popped first: children A, B, C
                    // are visited as A, B, C, each with its subtree before the next.
                    for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
                }
            }
        }
    }
    return nullptr;
}

void GameObject::DestroyNow() {
    // Children first, then our own components, then the object itself.
    if (_activeInHierarchy) {
        // Clearing the own flag makes RefreshActive compute false, so deactivation is sent while
        // children and components are still in place.
        _activeSelf = false;
        RefreshActive();
    }
    // The list is read afresh each round. The loop ends because each child detaches itself from
    // this transform in its own DestroyNow.
    while (!_transform->children().empty()) {
        GameObject* child = _transform->children().back()->gameObject();
        child->MarkDestroying();
        child->DestroyNow();
    }
    for (size_t i = _components.size(); i-- > 0;) {
        // OnDestroy may remove components. If three shrink to one while index 2 is handled, index
        // 1 is skipped and index 0, the transform, still gets its turn.
        if (i >= _components.size()) continue;
        Component* c = _components[i].get();
        c->MarkDestroying();
        if (c->_awoken) c->OnDestroy();
        c->StopAllRoutines();
        World::Unregister(c);
    }
    _transform->DetachFromParent();
    ++Scene::s_hierarchyVersion;
    if (_scene) {
        // No member may be used after this point.
        std::unique_ptr<GameObject> self = _scene->Release(this);
        // `self` deletes this object (and its components) here.
    } else {
        delete this;
    }
}

} // namespace tn
