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
    const std::vector<GameObject*>& GetRootGameObjects() const { return _roots; }
    int rootCount() const { return static_cast<int>(_roots.size()); }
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

    std::string _name;
    bool _loaded = true;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
};

} // namespace tn
