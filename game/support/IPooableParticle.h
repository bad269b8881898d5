#pragma once
// A pooled screen-space particle effect: its particle system (`_ps`, on the same object) and any
// emitters below it play each time the object becomes active; when all of them have finished the
// object deactivates itself, which is how the effect manager knows an instance can be reused.
#include "core/Component.h"
#include "core/Ref.h"
#include "particles/ParticleSystem.h"
#include "support/IPoolableComponent.h"

#include <string>
#include <vector>

class IPooableParticle : public tn::Component, public IPoolableComponent {
public:
    // Restarts every emitter of the effect.
    void Spawned() override;
    void Despawned() override {}
    // Back to the object pool, moved out of sight.
    void SetDisable() override;
    void PlaySound(const std::string& audioKey);

    tn::ParticleSystem* particleSystem() const { return _ps.Get(); }
    // Any emitter still has particles or is still emitting.
    bool IsPlaying() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void CollectEmitters();

    tn::Ref<tn::ParticleSystem> _ps;
    std::vector<tn::Ref<tn::ParticleSystem>> _emitters;  // _ps first, then the ones below it
};
