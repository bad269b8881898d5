#pragma once
// The pool of one template: idle objects, last in first out, parked under a shared inactive
// container. Made and owned by GameObjectPoolManager.
#include "core/Math.h"
#include "core/Ref.h"

#include <string>
#include <vector>

namespace tn {
class GameObject;
class Transform;
} // namespace tn

class PoolManager {
public:
    tn::Ref<tn::Transform> Recycled_Object_Container;
    std::string Object_Prefab;                        // template path once loaded; empty before
    std::vector<tn::Ref<tn::GameObject>> Recycled_Objects;  // idle objects, the top is the back
    tn::Vector2 Remove_Position{-100000, -100000};    // where idle objects park when moved out
    bool disposed = false;

    explicit PoolManager(tn::Transform* recycled_container);

    // An idle object (activated, moved under `parent`, world position kept) or a new one named
    // `key`; Spawned() on its poolable component. Null when the template does not exist.
    tn::GameObject* Pop(const std::string& path, tn::Transform* parent, const std::string& key);
    // Back to the idle stack, unless it already is idle.
    void Push(tn::GameObject* obj, bool is_out_move);
    // One idle object made in advance (no Spawned).
    void PreLoad(const std::string& path, const std::string& key);
    void Clear();
    void Dispose();
    // "PoolManager : [n]" then "[name]" per idle object, one per line.
    std::string ToString() const;

    // The pool key of a template path: its file name without folder and extension.
    static std::string KeyOf(const std::string& path);

private:
    bool LoadPrefab(const std::string& path);
};
