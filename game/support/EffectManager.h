#pragma once
// Plays named screen-space particle effects ("PopCircle", "FlowerPop", ...) on the current scene's
// particle canvas and reuses every instance that has finished. The effects are the assets under
// "ParticleSO/" (EffectSO); survives scene changes.
#include "core/Math.h"
#include "core/Ref.h"
#include "core/Singleton.h"
#include "support/IPooableParticle.h"

#include <map>
#include <string>
#include <vector>

class ISceneUI;

class EffectManager : public tn::Singleton<EffectManager> {
public:
    static constexpr const char* PARTICLESO_PATH = "ParticleSO";

    std::map<std::string, std::string> particleDict;  // key -> template path
    std::map<std::string, std::vector<tn::Ref<IPooableParticle>>> curActivedParticlesDict;

    // A finished instance of `key` (or a new one), activated at the screen position `pos`; null
    // when no effect has that key or there is no canvas to show it on.
    IPooableParticle* GetParticle(const std::string& key, tn::Vector3 pos);

    // Reads the effect assets again (tests, tools).
    void LoadEffects();

protected:
    void Awake() override;

private:
    ISceneUI* SceneUI();
    tn::Transform* ParticleParent();
};
