/*
 * Gathers the emitters once in Awake, restarts them on Spawned and switches the object off in the
 * first Update that finds none playing. Switching off alone does not return it to the object pool;
 * SetDisable does that, through the pool named like the object.
 */
#include "support/IPooableParticle.h"

#include "core/GameObject.h"
#include "support/GameObjectPoolManager.h"
#include "support/SoundManager.h"

using namespace tn;

void IPooableParticle::Awake() {
    _ps = GetComponent<ParticleSystem>();
    CollectEmitters();
}

void IPooableParticle::CollectEmitters() {
    _emitters.clear();
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) _emitters.emplace_back(ps);
}

void IPooableParticle::Spawned() {
    for (auto& ref : _emitters)
        if (ParticleSystem* ps = ref.Get()) ps->Play();
}

void IPooableParticle::SetDisable() { GameObjectPoolManager::Instance()->UnusedGameObject(gameObject(), true); }

void IPooableParticle::PlaySound(const std::string& audioKey) { SoundManager::PlaySound(audioKey); }

bool IPooableParticle::IsPlaying() const {
    // An emitter on an inactive object does not count, so it can't keep the effect alive.
    for (const auto& ref : _emitters)
        if (const ParticleSystem* ps = ref.Get(); ps && ps->gameObject()->activeInHierarchy() && ps->isPlaying())
            return true;
    return false;
}

void IPooableParticle::Update() {
    // Only finished instances are reused, so a finished effect switches itself off.
    if (!IsPlaying()) gameObject()->SetActive(false);
}
