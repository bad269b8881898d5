#pragma once
// A loaded scene: owns its game objects and keeps its root objects in sibling order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tn {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    bool isLoaded() const { return _loaded; }
    const std::vector<GameObject*>& GetRootGameObjects() const {
        if (_rootHoles) CompactRoots();
        return _roots;
    }
    int rootCount() const { return static_cast<int>(_roots.size() - _rootHoles); }
    size_t objectCount() const { return _objects.size(); }

    // Bumped on every parent or sibling change anywhere; draw-order caches compare it.
    static inline uint64_t s_hierarchyVersion = 1;

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    void Own(std::unique_ptr<GameObject> go);
    std::unique_ptr<GameObject> Release(GameObject* go);
    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);
    void MoveRoot(GameObject* go, int index);
    int RootIndexOf(const GameObject* go) const;
    void DestroyAll();
    void CompactRoots() const;

    std::string _name;
    bool _loaded = true;
    std::vector<std::unique_ptr<GameObject>> _objects;
    // Sibling order of the roots. A root that leaves clears its slot (constant time, so destroying n
    // roots is linear); the gaps close the next time the list is read.
    mutable std::vector<GameObject*> _roots;
    mutable size_t _rootHoles = 0;
};

} // namespace tn
