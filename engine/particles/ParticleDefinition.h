#pragma once
// What a particle effect looks like, as a JSON definition asset (every member optional):
//
//   { "burstCount": 24,              particles at the start of each cycle
//     "emissionRate": 0,             more per second while emitting
//     "duration": 1.0, "loop": false,
//     "lifetimeMin": 0.6, "lifetimeMax": 1.0,       seconds
//     "speedMin": 300, "speedMax": 600,             canvas units per second
//     "direction": 90, "spread": 360,               degrees (90 is up); spread is the full cone
//     "gravity": 900,                               canvas units per second squared, downwards
//     "drag": 0,                                    share of the speed lost per second
//     "startSizeMin": 24, "startSizeMax": 40,       canvas units ("startSize" sets both)
//     "scaleStart": 1, "scaleEnd": 0.2,             size over life
//     "colorStart": "#FFE08AFF", "colorEnd": "#FF8A3D00",   colour and alpha over life
//     "rotationSpeedMin": 0, "rotationSpeedMax": 0, degrees per second
//     "sprite": "Sprites/UI/Spark",                 resource path; none: a soft round dot
//     "additive": false }
#include "core/Math.h"
#include "serialize/Json.h"

#include <string>

namespace tn {

struct ParticleDefinition {
    int burstCount = 10;
    float emissionRate = 0;
    float duration = 1;
    bool loop = false;
    float lifetimeMin = 1, lifetimeMax = 1;
    float speedMin = 100, speedMax = 100;
    float direction = 90;
    float spread = 360;
    float gravity = 0;
    float drag = 0;
    float startSizeMin = 20, startSizeMax = 20;
    float scaleStart = 1, scaleEnd = 1;
    Color colorStart{1, 1, 1, 1};
    Color colorEnd{1, 1, 1, 0};
    float rotationSpeedMin = 0, rotationSpeedMax = 0;
    std::string sprite;
    bool additive = false;

    // Lenient: members that are missing or of the wrong kind keep their defaults.
    static ParticleDefinition FromJson(const Json& json);
    // Through Resources; false (one log line) when the asset is missing or not JSON.
    static bool Load(const std::string& resourcePath, ParticleDefinition& out);
};

} // namespace tn
