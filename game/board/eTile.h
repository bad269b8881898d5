#pragma once
// The kind of an ordinary tile; three of one kind match. None: the look and kind come from the
// special type instead (a coin tile).
#include <cstdint>
#include <string_view>

enum class eTile : int32_t {
    None = 0,
    Tile_01 = 1,
    Tile_02 = 2,
    Tile_03 = 3,
    Tile_04 = 4,
    Tile_05 = 5,
    Tile_06 = 6,
    Tile_07 = 7,
    Tile_08 = 8,
    Tile_09 = 9,
    Tile_10 = 10,
    Tile_11 = 11,
    Tile_12 = 12,
};

// The member's name, as sprite paths spell it ("Sprites/TileSprites/Tile_01"); "" out of range.
constexpr std::string_view EnumName(eTile type) {
    switch (type) {
    case eTile::None: return "None";
    case eTile::Tile_01: return "Tile_01";
    case eTile::Tile_02: return "Tile_02";
    case eTile::Tile_03: return "Tile_03";
    case eTile::Tile_04: return "Tile_04";
    case eTile::Tile_05: return "Tile_05";
    case eTile::Tile_06: return "Tile_06";
    case eTile::Tile_07: return "Tile_07";
    case eTile::Tile_08: return "Tile_08";
    case eTile::Tile_09: return "Tile_09";
    case eTile::Tile_10: return "Tile_10";
    case eTile::Tile_11: return "Tile_11";
    case eTile::Tile_12: return "Tile_12";
    }
    return "";
}

constexpr int EnumLength(eTile) { return 13; }
