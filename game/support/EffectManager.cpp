/*
 * Turns an effect key into a running particle instance on the showing scene's canvas. Loading
 * fills a map from asset name to template path; a request looks the key up there, takes an idle
 * instance from that key's list or instantiates one, then activates and positions it. No call
 * hands an instance back: it counts as reusable once its object is inactive.
 */
#include "support/EffectManager.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Transform.h"
#include "core/World.h"
#include "resources/Resources.h"
#include "resources/Templates.h"
#include "serialize/JsonUtility.h"
#include "support/EffectSO.h"
#include "support/ISceneUI.h"
#include "common/Uplink.h"
#include "ui/Canvas.h"

using namespace tn;

void EffectManager::Awake() {
    if (!RegisterPersistent()) return;
    LoadEffects();
}

void EffectManager::LoadEffects() {
    // Only the key-to-template map is rebuilt, so a key whose asset is gone stops resolving while
    // its instances stay listed.
    particleDict.clear();
    for (const TextAsset& asset : Resources::LoadAllText(PARTICLESO_PATH)) {
        EffectSO so;
        std::string error;
        if (!JsonUtility::FromJson(asset.text, so, &error) || so.particle.empty()) {
            Log::Warning("EffectManager: effect asset '{}' has no particle template ({})", asset.path,
                         error.empty() ? "no \"particle\"" : error);
            continue;
        }
        particleDict[asset.name] = so.particle;
        curActivedParticlesDict.try_emplace(asset.name);  // instances made before a reload stay listed
    }
}

// The lobby's manager when there is one, else the level's: whichever scene is showing.
ISceneUI* EffectManager::SceneUI() { return Uplink<ISceneUI>::Get(); }

Transform* EffectManager::ParticleParent() {
    ISceneUI* scene = SceneUI();
    return scene ? scene->EffectParent() : nullptr;
}

IPooableParticle* EffectManager::GetParticle(const std::string& key, Vector3 pos) {
    auto path = particleDict.find(key);
    if (path == particleDict.end()) return nullptr;  // an unknown effect is skipped
    std::vector<Ref<IPooableParticle>>& instances = curActivedParticlesDict[key];

    IPooableParticle* particle = nullptr;
    // The first live, inactive instance wins: with two listed and both still active, a third is
    // made below. Refs that yield null are skipped but stay in the list.
    for (const auto& ref : instances) {
        IPooableParticle* p = ref.Get();
        if (p && !p->IsDestroying() && !p->gameObject()->activeSelf()) {
            particle = p;
            break;
        }
    }
    if (!particle) {
        Transform* parent = ParticleParent();
        if (!parent) {
            Log::Warning("EffectManager: no canvas to show '{}' on", key);
            return nullptr;
        }
        GameObject* go = Templates::Instantiate(path->second, parent);
        if (!go) return nullptr;
        particle = go->GetComponent<IPooableParticle>();
        if (!particle) {
            Log::Error("EffectManager: template '{}' of effect '{}' has no IPooableParticle", path->second, key);
            // The object already sits under the canvas, so without this it would stay there
            // unlisted.
            Object::Destroy(go);
            return nullptr;
        }
        // Switched off so that the activation below is a real inactive-to-active change, as for a
        // reused instance.
        go->SetActive(false);
        instances.emplace_back(particle);
    }
    // An instance given back to an object pool is brought back to the canvas it belongs on.
    if (Transform* parent = ParticleParent(); parent && !particle->transform()->IsChildOf(parent))
        particle->transform()->SetParent(parent, false);
    particle->gameObject()->SetActive(true);  // starts it
    // The caller's depth is dropped: (120, 300, 5) lands at (120, 300, 0).
    particle->transform()->SetPosition({pos.x, pos.y, 0});  // screen pixels on the canvas
    return particle;
}
