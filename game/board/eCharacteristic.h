#pragma once
// An obstacle on a tile. The default is None = 1, not 0; values are compared, never combined.
#include <cstdint>
#include <string_view>

enum class eCharacteristic : int32_t {
    None = 1,
    Chained = 2,
    Locked = 4,
};

// "None", "Chained", "Locked" (the overlay sprite names); "" for any other value.
constexpr std::string_view EnumName(eCharacteristic c) {
    switch (c) {
    case eCharacteristic::None: return "None";
    case eCharacteristic::Chained: return "Chained";
    case eCharacteristic::Locked: return "Locked";
    }
    return "";
}

constexpr int EnumLength(eCharacteristic) { return 3; }
