#pragma once
// Bit masks over the named layers: bit i selects layer i.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tn {

class LayerMask {
public:
    static constexpr uint32_t kEverything = 0xFFFFFFFFu;
    static constexpr uint32_t kNothing = 0u;

    // Same as PhysicsLayers::NameToLayer, where content code looks for it.
    static int NameToLayer(const std::string& name);
    // Mask of the named layers (names are registered as PhysicsLayers::NameToLayer does).
    static uint32_t GetMask(std::initializer_list<std::string_view> layerNames);
    // Bit of one layer index; 0 for an index outside 0..31.
    static constexpr uint32_t FromLayer(int layer) {
        return layer >= 0 && layer < 32 ? (1u << static_cast<unsigned>(layer)) : 0u;
    }
};

} // namespace tn
