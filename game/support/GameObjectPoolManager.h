#pragma once
// The scene's object pools, one PoolManager per template, keyed by the template's file name
// ("Objects/TilePrefab" -> "TilePrefab"). Pooled objects keep that name: an object goes back to the
// pool named like it. Idle objects sit under an inactive child "Recycled_Object_Container".
#include "core/Component.h"
#include "core/Ref.h"
#include "support/PoolManager.h"

#include <map>
#include <memory>
#include <string>

class GameObjectPoolManager : public tn::Component {
public:
    GameObjectPoolManager();

    // The live manager, else one found in the scene, else a new object "GameObjectPoolManager".
    static GameObjectPoolManager* Instance();

    bool Is_Alive() const { return _isAlive; }
    tn::Ref<tn::Transform> Recycled_Object_Container;
    std::map<std::string, std::unique_ptr<PoolManager>> Pool_List;

    // An object made from the template at `path` (reused when one is idle), under `parent`; null
    // when the manager is gone or the path names no file.
    tn::GameObject* GetGameObject(const std::string& path, tn::Transform* parent);
    void UnusedGameObject(tn::GameObject* obj, bool is_out_move);
    void PreloadGameObject(const std::string& path);
    std::string ToStringGameObjectPoolManager() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool EnsureContainer();
    PoolManager& PoolOf(const std::string& key);

    bool _isAlive = true;
    static inline tn::Ref<GameObjectPoolManager> _instance;
    friend void RegisterGameObjectPoolManagerStatics();
};
