#include "core/Scene.h"

#include "core/GameObject.h"

#include <algorithm>

namespace tn {

Scene::Scene(std::string name) : _name(std::move(name)) {}

Scene::~Scene() { DestroyAll(); }

void Scene::Own(std::unique_ptr<GameObject> go) {
    go->_scene = this;
    go->_sceneSlot = _objects.size();
    _objects.push_back(std::move(go));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* go) {
    size_t i = go->_sceneSlot;
    if (i >= _objects.size() || _objects[i].get() != go) return nullptr;
    std::unique_ptr<GameObject> out = std::move(_objects[i]);
    if (i + 1 != _objects.size()) {
        _objects[i] = std::move(_objects.back());
        _objects[i]->_sceneSlot = i;
    }
    _objects.pop_back();
    go->_scene = nullptr;
    return out;
}

void Scene::AddRoot(GameObject* go) { _roots.push_back(go); }

void Scene::RemoveRoot(GameObject* go) { _roots.erase(std::remove(_roots.begin(), _roots.end(), go), _roots.end()); }

void Scene::MoveRoot(GameObject* go, int index) {
    RemoveRoot(go);
    index = std::clamp(index, 0, static_cast<int>(_roots.size()));
    _roots.insert(_roots.begin() + index, go);
}

int Scene::RootIndexOf(const GameObject* go) const {
    auto it = std::find(_roots.begin(), _roots.end(), go);
    return it == _roots.end() ? -1 : static_cast<int>(it - _roots.begin());
}

void Scene::DestroyAll() {
    _loaded = false;
    // Roots take their children with them; OnDestroy handlers may create or destroy more.
    while (!_roots.empty()) Object::DestroyImmediate(_roots.back());
    while (!_objects.empty()) Object::DestroyImmediate(_objects.back().get());
}

} // namespace tn
