/*
 * Builds a ParticleDefinition from JSON by starting with the struct's defaults and overwriting the
 * members that are present and of the right kind. Load fetches the asset through Resources and
 * hands it to FromJson, which uses the small Read helpers for the fields and then repairs inverted
 * ranges. Bad members are skipped silently; a failed load is logged and reported to the caller.
 */
#include "particles/ParticleDefinition.h"

#include "core/Log.h"
#include "resources/Resources.h"

#include <cstdlib>

namespace tn {
namespace {

void ReadFloat(const Json& j, const char* key, float& out) {
    if (auto it = j.find(key); it != j.end() && it->is_number()) out = it->get<float>();
}
// Goes through double, so 24.7 is accepted and truncated to 24.
void ReadInt(const Json& j, const char* key, int& out) {
    if (auto it = j.find(key); it != j.end() && it->is_number()) out = static_cast<int>(it->get<double>());
}
void ReadBool(const Json& j, const char* key, bool& out) {
    if (auto it = j.find(key); it != j.end() && it->is_boolean()) out = it->get<bool>();
}
void ReadString(const Json& j, const char* key, std::string& out) {
    if (auto it = j.find(key); it != j.end() && it->is_string()) out = it->get<std::string>();
}
// "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1.
void ReadColor(const Json& j, const char* key, Color& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_array() && it->size() >= 3) {
        // Starts as opaque white, so a three-element array gets alpha 1 and a non-number element
        // leaves its channel at 1.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < 4 && i < it->size(); ++i)
            if ((*it)[i].is_number()) c[i] = (*it)[i].get<float>();
        out = {c[0], c[1], c[2], c[3]};
        return;
    }
    if (!it->is_string()) return;
    std::string s = it->get<std::string>();
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    if (s.size() != 6 && s.size() != 8) return;
    char* end = nullptr;
    unsigned long v = std::strtoul(s.c_str(), &end, 16);
    // strtoul stops at the first character that is not a hex digit; anything left over rejects the
    // colour and keeps the default.
    if (!end || *end != '\0') return;
    // With eight digits the low byte is alpha: FF8A3D00 splits into colour FF8A3D and alpha 0.
    if (s.size() == 6) out = Color::FromRGB(static_cast<uint32_t>(v));
    else out = Color::FromRGB(static_cast<uint32_t>(v >> 8), static_cast<float>(v & 0xFF) / 255.0f);
}

} // namespace

ParticleDefinition ParticleDefinition::FromJson(const Json& j) {
    ParticleDefinition d;
    if (!j.is_object()) return d;
    ReadInt(j, "burstCount", d.burstCount);
    ReadFloat(j, "emissionRate", d.emissionRate);
    ReadFloat(j, "duration", d.duration);
    ReadBool(j, "loop", d.loop);
    ReadFloat(j, "lifetimeMin", d.lifetimeMin);
    ReadFloat(j, "lifetimeMax", d.lifetimeMax);
    ReadFloat(j, "speedMin", d.speedMin);
    ReadFloat(j, "speedMax", d.speedMax);
    ReadFloat(j, "direction", d.direction);
    ReadFloat(j, "spread", d.spread);
    ReadFloat(j, "gravity", d.gravity);
    ReadFloat(j, "drag", d.drag);
    // A negative value means "not given". startSize is read before the Min and Max members so that
    // either of them can still override it.
    float both = -1;
    ReadFloat(j, "startSize", both);
    if (both >= 0) d.startSizeMin = d.startSizeMax = both;
    ReadFloat(j, "startSizeMin", d.startSizeMin);
    ReadFloat(j, "startSizeMax", d.startSizeMax);
    ReadFloat(j, "scaleStart", d.scaleStart);
    ReadFloat(j, "scaleEnd", d.scaleEnd);
    ReadColor(j, "colorStart", d.colorStart);
    ReadColor(j, "colorEnd", d.colorEnd);
    ReadFloat(j, "rotationSpeedMin", d.rotationSpeedMin);
    ReadFloat(j, "rotationSpeedMax", d.rotationSpeedMax);
    ReadString(j, "sprite", d.sprite);
    ReadBool(j, "additive", d.additive);
    // The maximum gives way to the minimum: lifetimeMin 2 with no lifetimeMax raises the default
    // maximum of 1 to 2.
    if (d.lifetimeMax < d.lifetimeMin) d.lifetimeMax = d.lifetimeMin;
    if (d.speedMax < d.speedMin) d.speedMax = d.speedMin;
    if (d.startSizeMax < d.startSizeMin) d.startSizeMax = d.startSizeMin;
    if (d.burstCount < 0) d.burstCount = 0;
    return d;
}

bool ParticleDefinition::Load(const std::string& resourcePath, ParticleDefinition& out) {
    std::optional<Json> json = Resources::LoadJson(resourcePath);
    if (!json) {
        Log::Warning("particles: no definition '{}'", resourcePath);
        return false;
    }
    // Reached on success only, so a failed load leaves the caller's definition as it was. JSON
    // that is not an object still succeeds and yields the defaults.
    out = FromJson(*json);
    return true;
}

} // namespace tn
