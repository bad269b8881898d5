/*
 * Routes pool requests by key: a template path is cut to its file name on the way out, and the
 * object's own name picks the pool on the way back. Pools are made on first use and share one
 * container, so each entry point ensures the container before it touches a pool. Once OnDestroy
 * has run, requests return null or do nothing.
 */
#include "support/GameObjectPoolManager.h"

#include "common/GameStatics.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Transform.h"
#include "core/World.h"

#include <fmt/format.h>

using namespace tn;

namespace {
bool Usable(const GameObjectPoolManager* m) { return m && !m->IsDestroying() && !m->gameObject()->IsDestroying(); }
} // namespace

GameObjectPoolManager::GameObjectPoolManager() = default;

GameObjectPoolManager* GameObjectPoolManager::Instance() {
    if (GameObjectPoolManager* m = _instance.Get(); Usable(m)) return m;
    GameObjectPoolManager* found = World::FindObjectOfType<GameObjectPoolManager>();
    // A manager that is being destroyed counts as none, so a call during scene teardown can create
    // a fresh one.
    if (!Usable(found)) found = GameObject::Create("GameObjectPoolManager")->AddComponent<GameObjectPoolManager>();
    _instance = found;
    // Usable at once, even when made inside a build scope (its Awake then comes later).
    found->EnsureContainer();
    return found;
}

void GameObjectPoolManager::Awake() {
    if (!_instance) _instance = this;
    EnsureContainer();
}

bool GameObjectPoolManager::EnsureContainer() {
    if (Recycled_Object_Container) return true;
    if (!gameObject()) return false;
    // The container must exist before the first pool, because PoolOf hands it to the pool's
    // constructor.
    GameObject* container = GameObject::Create("Recycled_Object_Container", transform());
    container->SetActive(false);  // hides every idle object below it
    Recycled_Object_Container = container->transform();
    return true;
}

PoolManager& GameObjectPoolManager::PoolOf(const std::string& key) {
    auto it = Pool_List.find(key);
    if (it == Pool_List.end())
        it = Pool_List.emplace(key, std::make_unique<PoolManager>(Recycled_Object_Container.Get())).first;
    return *it->second;
}

GameObject* GameObjectPoolManager::GetGameObject(const std::string& path, Transform* parent) {
    if (!_isAlive || !EnsureContainer()) return nullptr;
    const std::string key = PoolManager::KeyOf(path);
    if (key.empty()) return nullptr;
    return PoolOf(key).Pop(path, parent, key);
}

void GameObjectPoolManager::UnusedGameObject(GameObject* obj, bool is_out_move) {
    if (!_isAlive || !obj || obj->name.empty() || !EnsureContainer()) return;
    // An object renamed after GetGameObject lands in the pool of its new name, which is created if
    // need be.
    PoolOf(obj->name).Push(obj, is_out_move);
}

void GameObjectPoolManager::PreloadGameObject(const std::string& path) {
    if (!_isAlive || !EnsureContainer()) return;
    const std::string key = PoolManager::KeyOf(path);
    if (key.empty()) return;
    PoolOf(key).PreLoad(path, key);
}

std::string GameObjectPoolManager::ToStringGameObjectPoolManager() const {
    std::string out = fmt::format("Pool_List Count [{0}]\n==========\n", Pool_List.size());
    for (const auto& [key, pool] : Pool_List) out += fmt::format("[{0}] => {1}==========\n", key, pool->ToString());
    return out;
}

void GameObjectPoolManager::OnDestroy() {
    for (auto& [key, pool] : Pool_List) pool->Dispose();
    Pool_List.clear();
    _isAlive = false;
    // Pooled objects are children of this object and go with it; sprites nothing uses any more are
    // released by their shared handles.
    if (_instance.Get() == this) _instance.Reset();
}

void RegisterGameObjectPoolManagerStatics() {
    GameStatics::Register("GameObjectPoolManager::_instance", [] { GameObjectPoolManager::_instance = {}; });
}
