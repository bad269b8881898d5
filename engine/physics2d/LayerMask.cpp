/*
 * Resolves layer names through PhysicsLayers and combines them into bit masks.
 */
#include "physics2d/LayerMask.h"

#include "physics2d/PhysicsLayers.h"

namespace tn {

int LayerMask::NameToLayer(const std::string& name) { return PhysicsLayers::NameToLayer(name); }

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    uint32_t mask = 0;
    // Layers 0 and 3 give 1 | 8 = 9.
    for (std::string_view name : layerNames) mask |= FromLayer(PhysicsLayers::NameToLayer(std::string(name)));
    return mask;
}

} // namespace tn
