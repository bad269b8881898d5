#pragma once
// A special tile. A coin tile has eType None and eSpecialType Coin.
#include <cstdint>
#include <string_view>

enum class eSpecialTile : int32_t {
    None = 0,
    Coin = 1,
};

constexpr std::string_view EnumName(eSpecialTile s) {
    switch (s) {
    case eSpecialTile::None: return "None";
    case eSpecialTile::Coin: return "Coin";
    }
    return "";
}

constexpr int EnumLength(eSpecialTile) { return 2; }
