/*
 * Simulates a list of particles and draws them as one textured triangle list. Play resets the
 * state and emits the first burst; Update passes the frame time to Simulate, which ages, moves and
 * removes particles, emits new ones and calls Finish once emission is over and the list is empty.
 * OnDraw rebuilds the geometry from the current particles. _playing lets the simulation run while
 * _emitting lets new particles appear, so an effect whose emission has ended keeps playing until
 * its last particle dies.
 */
#include "particles/ParticleSystem.h"

#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/Time.h"

#include <algorithm>
#include <cmath>

namespace tn {
namespace {

// A soft round dot for effects without a sprite of their own.
SpriteRef SoftDot() {
    // Built on the first call and shared by the effects that need it.
    static SpriteRef dot = [] {
        constexpr int n = 64;
        std::vector<uint32_t> px(static_cast<size_t>(n) * n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                // Solid out to two thirds of the radius, then fading to 0 at the rim. Squaring
                // softens the edge: at d = 0.8, a is 0.6 and alpha is 0.36 * 255, rounded to 92.
                float a = Mathf::Clamp01((1 - d) * 3.0f);
                auto alpha = static_cast<uint32_t>(std::lround(a * a * 255));
                px[static_cast<size_t>(y) * n + x] = 0x00FFFFFFu | (alpha << 24);  // R,G,B,A bytes on little-endian
            }
        return Sprite::FromPixels("particle dot", px.data(), n, n);
    }();
    return dot;
}

} // namespace

ParticleSystem::ParticleSystem() {
    SetNeedsUpdate(true);
    raycastTarget = false;
}

bool ParticleSystem::LoadDefinition(const std::string& resourcePath) {
    return ParticleDefinition::Load(resourcePath, definition);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Seeding has to come before the burst, which already draws from the random stream.
    _rng.Seed(seed);
    _particles.clear();
    _playing = true;
    _emitting = true;
    _cycleTime = 0;
    _rateCarry = 0;
    Emit(definition.burstCount);
}

void ParticleSystem::Stop(bool clear) {
    // _playing stays on even when the list is cleared, so the next Simulate with a positive step
    // reaches Finish and onStopped is still raised.
    _emitting = false;
    if (clear) _particles.clear();
}

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::Emit(int count) {
    const ParticleDefinition& d = definition;
    // A count of zero or less emits nothing. The order of the random draws below is part of what a
    // seed means: changing it changes how existing effects look.
    for (int i = 0; i < count; ++i) {
        Particle p;
        // Half the spread goes to either side: direction 90 with spread 60 gives angles from 60 to
        // 120 degrees.
        float angle = (d.direction + _rng.Range(-0.5f, 0.5f) * d.spread) * Mathf::Deg2Rad;
        float speed = _rng.Range(d.speedMin, d.speedMax);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        // The floor keeps the lifetime above zero, because OnDraw divides by it.
        p.lifetime = std::max(1e-3f, _rng.Range(d.lifetimeMin, d.lifetimeMax));
        p.size = _rng.Range(d.startSizeMin, d.startSizeMax);
        p.rotation = _rng.Range(0.0f, 360.0f);
        p.rotationSpeed = _rng.Range(d.rotationSpeedMin, d.rotationSpeedMax);
        _particles.push_back(p);
    }
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (!_playing || dt <= 0) return;
    const ParticleDefinition& d = definition;
    // Age and move the living first; what is emitted this step starts at age zero.
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity.y -= d.gravity * dt;
        // Clamped at 0 so that a long step stops the particle instead of reversing it: drag 5 over
        // 0.3 s would otherwise give a factor of -0.5.
        if (d.drag > 0) p.velocity *= std::max(0.0f, 1 - d.drag * dt);
        p.position += p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime - 1e-6f; });

    if (_emitting) {
        _cycleTime += dt;
        if (d.emissionRate > 0) {
            // The fraction carries over between steps. At 50 per second and 0.016 s, the first
            // step reaches 0.8 and emits none; the second reaches 1.6, emits one and keeps 0.6.
            _rateCarry += d.emissionRate * dt;
            int n = static_cast<int>(_rateCarry);
            _rateCarry -= static_cast<float>(n);
            Emit(n);
        }
        if (d.duration <= 0 || _cycleTime >= d.duration - 1e-6f) {
            if (d.loop && d.duration > 0) {
                // A long step can cover several cycles: with duration 0.5, a cycle time of 1.2
                // gives two bursts and leaves 0.2. The duration > 0 test above keeps this loop
                // from running forever.
                while (_cycleTime >= d.duration - 1e-6f) {
                    _cycleTime -= d.duration;
                    Emit(d.burstCount);
                }
            } else {
                _emitting = false;
            }
        }
    }
    if (!_emitting && _particles.empty()) Finish();
}

void ParticleSystem::Finish() {
    _playing = false;
    // A listener may destroy this object, so self is checked before any member is touched again.
    Ref<ParticleSystem> self = this;
    onStopped.Invoke();
    if (self && stopActionDisable && gameObject()->activeSelf()) gameObject()->SetActive(false);
}

SpriteRef ParticleSystem::DrawSprite() {
    if (definition.sprite.empty()) return SoftDot();
    // Loading happens when the path changes, not on each draw; a path that failed to load is not
    // retried and shows the dot.
    if (definition.sprite != _spritePath) {
        _spritePath = definition.sprite;
        _sprite = Sprite::Load(_spritePath);
    }
    return _sprite ? _sprite : SoftDot();
}

void ParticleSystem::OnDraw(float groupAlpha) {
    if (_particles.empty()) return;
    SpriteRef sprite = DrawSprite();
    if (!sprite) return;
    RectTransform* rt = rectTransform();
    const ParticleDefinition& d = definition;
    const Color tint = FinalColor(groupAlpha);
    // Used for choosing the texture size below; the vertices get their scale from TransformPoint.
    float scale = std::fabs(rt->lossyScale().x);
    float biggest = 0;
    _vertices.clear();
    _indices.clear();
    for (const Particle& p : _particles) {
        float t = Mathf::Clamp01(p.age / p.lifetime);
        float size = p.size * Mathf::LerpUnclamped(d.scaleStart, d.scaleEnd, t);
        if (size <= 0) continue;
        Color c = Color::Lerp(d.colorStart, d.colorEnd, t) * tint;
        if (c.a <= 0) continue;
        biggest = std::max(biggest, size * scale);
        float h = size * 0.5f;
        float rad = p.rotation * Mathf::Deg2Rad;
        // Sine and cosine already include the half size. At rotation 0, cs is h and sn is 0, so
        // the corners below are (-h, -h), (-h, h), (h, h) and (h, -h).
        float cs = std::cos(rad) * h, sn = std::sin(rad) * h;
        // Corners: bottom-left, top-left, top-right, bottom-right, turned by the particle's rotation.
        const Vector2 offs[4] = {{-cs + sn, -sn - cs}, {-cs - sn, -sn + cs}, {cs - sn, sn + cs}, {cs + sn, sn - cs}};
        const Vector2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        int base = static_cast<int>(_vertices.size());
        for (int k = 0; k < 4; ++k) {
            Vector3 w = rt->TransformPoint({p.position.x + offs[k].x, p.position.y + offs[k].y, 0});
            _vertices.push_back({{w.x, w.y}, c, uvs[k]});
        }
        _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (_indices.empty()) return;
    // One texture serves the whole batch, so it is sized for the largest visible particle, within
    // 4 to 256 pixels.
    int px = std::clamp(Mathf::CeilToInt(biggest), 4, 256);
    TextureRef tex = sprite->TextureForSize(px, px);
    if (!tex) return;
    Graphics::DrawGeometry(tex, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                           static_cast<int>(_indices.size()), d.additive ? BlendMode::Additive : BlendMode::Alpha);
}

} // namespace tn
