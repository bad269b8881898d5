/*
 * Pop takes the newest idle object or instantiates the template, and Push parks an object for
 * later reuse. The stack holds references only: the objects belong to the scene and may be
 * destroyed while idle, which Pop allows for. An object is handed out active and told Spawned
 * last; on return it is told Despawned first, while still active and in place.
 */
#include "support/PoolManager.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Transform.h"
#include "resources/Templates.h"
#include "support/IPoolableComponent.h"

#include <fmt/format.h>

using namespace tn;

namespace {

// Only the first live poolable component is told; others on the same object hear nothing.
IPoolableComponent* PoolableOf(GameObject* go) {
    for (const auto& c : go->components())
        if (auto* p = dynamic_cast<IPoolableComponent*>(c.get()); p && !c->IsDestroying()) return p;
    return nullptr;
}

} // namespace

PoolManager::PoolManager(Transform* recycled_container) : Recycled_Object_Container(recycled_container) {}

// "Effects/Pop.v2.prefab" gives "Pop.v2", as only the last extension goes; a path ending in a
// slash gives an empty key.
std::string PoolManager::KeyOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = file.find_last_of('.');
    if (dot != std::string::npos) file.resize(dot);
    return file;
}

bool PoolManager::LoadPrefab(const std::string& path) {
    // The first path that loads stays until Clear, so a later path with the same file name in
    // another folder gets this template too.
    if (!Object_Prefab.empty()) return true;
    if (!Templates::Has(path)) {
        Log::Error("PoolManager: no template '{}'", path);
        return false;
    }
    Object_Prefab = path;
    return true;
}

GameObject* PoolManager::Pop(const std::string& path, Transform* parent, const std::string& key) {
    GameObject* obj = nullptr;
    while (!obj && !Recycled_Objects.empty()) {
        obj = Recycled_Objects.back().Get();  // an idle object destroyed meanwhile is skipped
        Recycled_Objects.pop_back();
    }
    if (obj) {
        obj->SetActive(true);
        // The world position is kept, so an object parked at Remove_Position stays out there until
        // the caller places it.
        obj->transform()->SetParent(parent, true);
    } else {
        if (!LoadPrefab(path)) return nullptr;
        obj = Templates::Instantiate(Object_Prefab, parent);
        if (!obj) return nullptr;
        // The name is the way back: GameObjectPoolManager picks the pool by it.
        obj->name = key;
    }
    if (IPoolableComponent* poolable = PoolableOf(obj)) poolable->Spawned();
    return obj;
}

void PoolManager::Push(GameObject* obj, bool is_out_move) {
    if (!obj) return;
    Transform* container = Recycled_Object_Container.Get();
    if (container && obj->transform()->parent() == container) return;  // never pooled twice
    if (IPoolableComponent* poolable = PoolableOf(obj)) poolable->Despawned();
    obj->transform()->SetParent(container, true);
    // Set after the reparenting, so the parked position is the last one written.
    if (is_out_move) obj->transform()->SetPosition({Remove_Position.x, Remove_Position.y, 0});
    obj->SetActive(false);
    Recycled_Objects.emplace_back(obj);
}

void PoolManager::PreLoad(const std::string& path, const std::string& key) {
    if (!LoadPrefab(path)) return;
    GameObject* obj = Templates::Instantiate(Object_Prefab, Recycled_Object_Container.Get());
    if (!obj) return;
    obj->name = key;
    obj->SetActive(false);
    Recycled_Objects.emplace_back(obj);
}

void PoolManager::Clear() {
    Recycled_Objects.clear();
    Object_Prefab.clear();
}

void PoolManager::Dispose() {
    if (disposed) return;
    // Drops the references without destroying the idle objects.
    Clear();
    disposed = true;
}

std::string PoolManager::ToString() const {
    std::string out = fmt::format("PoolManager : [{0}]\n", Recycled_Objects.size());
    for (const auto& ref : Recycled_Objects) {
        const GameObject* go = ref.Get();
        out += fmt::format("[{0}]\n", go ? go->name : std::string());
    }
    return out;
}
