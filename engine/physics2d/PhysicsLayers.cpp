#include "physics2d/PhysicsLayers.h"

#include "core/Log.h"

#include <array>

namespace tn {
namespace {

// Outside the engine context on purpose: a name keeps its layer for the whole run, so masks worked out
// once (and kept by their users) stay true across a context reset.
std::array<std::string, PhysicsLayers::kCount>& Names() {
    static std::array<std::string, PhysicsLayers::kCount> names{"Default"};
    return names;
}

} // namespace

int PhysicsLayers::NameToLayer(const std::string& name) {
    if (name.empty()) {
        Log::Error("PhysicsLayers::NameToLayer: empty layer name");
        return -1;
    }
    auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    for (int i = 0; i < kCount; ++i) {
        if (names[static_cast<size_t>(i)].empty()) {
            names[static_cast<size_t>(i)] = name;
            return i;
        }
    }
    Log::Error("PhysicsLayers::NameToLayer: no free layer for '{}' (all {} in use)", name, kCount);
    return -1;
}

std::string PhysicsLayers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

} // namespace tn
