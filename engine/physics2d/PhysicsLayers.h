#pragma once
// The named collision layers (0..31). "Default" is layer 0; other names get the next free index the
// first time they are asked for. The table is project configuration, not scene state: it survives
// Physics2D::Reset and Engine::Shutdown so layer indices cached by game code stay valid.
#include <string>

namespace tn {

class PhysicsLayers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;

    // Index of the layer, registering the name if it is new; -1 for an empty name or a full table.
    static int NameToLayer(const std::string& name);
    // Name of a registered layer, "" otherwise.
    static std::string LayerToName(int layer);
};

} // namespace tn
