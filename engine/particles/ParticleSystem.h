#pragma once
// A screen-space particle effect drawn by its canvas in hierarchy order (one batched triangle list).
// Particles live in the object's local space (canvas units), so they follow the emitter. The
// simulation advances in game time each frame (unscaled if useUnscaledTime); the random stream is
// reseeded from `seed` on every Play, so a replay is identical.
//
// When the effect ends (not looping, duration over, every particle dead) it raises onStopped and,
// with stopActionDisable, deactivates its object (pooled effects wait for that). Never a pointer
// target unless raycastTarget is set.
#include "core/Event.h"
#include "core/Random.h"
#include "particles/ParticleDefinition.h"
#include "render/Sprite.h"
#include "ui/Graphic.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tn {

class ParticleSystem : public Graphic {
public:
    ParticleSystem();

    ParticleDefinition definition;
    uint64_t seed = 1;
    bool playOnAwake = true;  // plays each time the object becomes active
    bool stopActionDisable = false;
    bool useUnscaledTime = false;
    Event<> onStopped;

    // Reads the definition asset; false (one log line) when it is missing.
    bool LoadDefinition(const std::string& resourcePath);

    void Play();
    // Stops emitting; living particles finish unless clear is set.
    void Stop(bool clear = false);
    void Clear();
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    int particleCount() const { return static_cast<int>(_particles.size()); }

    struct Particle {
        Vector2 position;  // local canvas units
        Vector2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;
        float rotationSpeed = 0;
    };
    const std::vector<Particle>& particles() const { return _particles; }

    // One step of the simulation (Update calls it with the frame's time).
    void Simulate(float dt);

protected:
    void OnEnable() override;
    void Update() override;
    void OnDraw(float groupAlpha) override;

private:
    void Emit(int count);
    void Finish();
    SpriteRef DrawSprite();

    Rng _rng;
    std::vector<Particle> _particles;
    bool _playing = false;
    bool _emitting = false;
    float _cycleTime = 0;
    float _rateCarry = 0;
    SpriteRef _sprite;
    std::string _spritePath;
    std::vector<Vertex2D> _vertices;
    std::vector<int> _indices;
};

} // namespace tn
