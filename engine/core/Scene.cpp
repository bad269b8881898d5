/*
 * Owns game objects through _objects and separately lists the roots in sibling order. Each object
 * remembers its index in both lists, so removal seldom needs a search. _objects fills a gap with
 * its last entry and so does not keep its order, while _roots leaves a null that CompactRoots
 * closes later.
 */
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
    // The slot alone proves nothing, as it may date from another scene; null tells the caller that
    // go is not owned here.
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

void Scene::AddRoot(GameObject* go) {
    go->_rootSlot = _roots.size();
    _roots.push_back(go);
}

void Scene::RemoveRoot(GameObject* go) {
    const size_t i = go->_rootSlot;
    if (i < _roots.size() && _roots[i] == go) {
        if (i + 1 == _roots.size()) {
            _roots.pop_back();
            // Nulls now at the end go too: from [A, null, C], removing C leaves [A] and no holes.
            while (!_roots.empty() && !_roots.back()) { _roots.pop_back(); --_rootHoles; }
        } else {
            _roots[i] = nullptr;
            ++_rootHoles;
        }
        return;
    }
    auto it = std::find(_roots.begin(), _roots.end(), go);
    if (it == _roots.end()) return;
    *it = nullptr;
    ++_rootHoles;
}

void Scene::CompactRoots() const {
    size_t w = 0;
    for (GameObject* go : _roots)
        if (go) { go->_rootSlot = w; _roots[w++] = go; }
    _roots.resize(w);
    _rootHoles = 0;
}

void Scene::MoveRoot(GameObject* go, int index) {
    RemoveRoot(go);
    CompactRoots();
    // The clamp follows the removal: with go one of three roots, the highest index is 2, which
    // appends.
    index = std::clamp(index, 0, static_cast<int>(_roots.size()));
    _roots.insert(_roots.begin() + index, go);
    for (size_t i = static_cast<size_t>(index); i < _roots.size(); ++i) _roots[i]->_rootSlot = i;
}

int Scene::RootIndexOf(const GameObject* go) const {
    const auto& roots = GetRootGameObjects();
    if (go->_rootSlot < roots.size() && roots[go->_rootSlot] == go) return static_cast<int>(go->_rootSlot);
    auto it = std::find(roots.begin(), roots.end(), go);
    return it == roots.end() ? -1 : static_cast<int>(it - roots.begin());
}

// Both loops read the lists afresh on each turn, and they end only because DestroyImmediate takes
// objects off them.
void Scene::DestroyAll() {
    _loaded = false;
    // Roots take their children with them; OnDestroy handlers may create or destroy more.
    while (!GetRootGameObjects().empty()) Object::DestroyImmediate(_roots.back());
    while (!_objects.empty()) Object::DestroyImmediate(_objects.back().get());
}

} // namespace tn
