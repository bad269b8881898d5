/*
 * Registers a builder for every listed effect and assembles the effect object from its JSON asset
 * when a template is asked for. The asset is read on each build, not at registration, so a missing
 * one shows up as a warning and a plain burst at that moment.
 */
#include "templates/EffectTemplates.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/RectTransform.h"
#include "particles/ParticleDefinition.h"
#include "particles/ParticleSystem.h"
#include "resources/Resources.h"
#include "resources/Templates.h"
#include "support/EffectManager.h"
#include "support/IPooableParticle.h"

#include <fmt/format.h>

using namespace tn;

namespace {

// A name here serves twice: as the template path after "Effects/" and as the asset's file name, so
// both must be spelled alike.
const char* const kEffects[] = {"PopCircle", "FlowerPop", "TextPop", "Twinkle_Clear",
                                "Pop", "ChestPop", "MetaBuildEffect", "MetaUIPop"};

ParticleSystem* AddEmitter(GameObject* go, const Json& definition, uint64_t seed) {
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->definition = ParticleDefinition::FromJson(definition);
    ps->seed = seed;
    ps->playOnAwake = true;  // every activation plays it again
    return ps;
}

} // namespace

void EffectTemplates::Register() {
    for (const char* name : kEffects) {
        const std::string effect = name;
        // The lambda outlives the loop, so it holds its own copy of the name.
        Templates::Register("Effects/" + effect, [effect](Transform* parent) { return Build(effect, parent); });
    }
}

GameObject* EffectTemplates::Build(const std::string& effectName, Transform* parent) {
    GameObject* root = GameObject::CreateUI(effectName, parent);
    root->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, 0}, {0, 0});

    const std::string asset = fmt::format("{}/{}", EffectManager::PARTICLESO_PATH, effectName);
    std::optional<Json> json = Resources::LoadJson(asset);
    // Points into `json`, which must therefore stay alive until the last emitter is made. It stays
    // null for a missing asset, a wrong type or an empty list.
    const Json* emitters = nullptr;
    if (json && json->is_object()) {
        auto it = json->find("emitters");
        if (it != json->end() && it->is_array() && !it->empty()) emitters = &*it;
    }
    if (!emitters) {
        Log::Warning("effect '{}': asset '{}' lists no emitters; a plain burst is shown", effectName, asset);
        AddEmitter(root, Json::object(), 1);
    } else {
        uint64_t seed = 1;
        AddEmitter(root, (*emitters)[0], seed);
        for (size_t i = 1; i < emitters->size(); ++i) {
            GameObject* child = GameObject::CreateUI(fmt::format("Emitter{}", i), root->transform());
            child->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, 0}, {0, 0});
            // Seeds differ within one effect: the root has 1, "Emitter1" has 2, "Emitter2" has 3.
            AddEmitter(child, (*emitters)[i], ++seed);
        }
    }
    root->AddComponent<IPooableParticle>();
    return root;
}
