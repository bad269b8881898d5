#pragma once
// Why a tile moves; picks the speed of the move and what happens on arrival.
#include <cstdint>
#include <string_view>

enum class eDest : int32_t {
    Take = 0,     // from the board or the put-down row into the tray
    Putdown = 1,  // from the tray to the put-down row
    Undo = 2,     // from the tray back to its board spot
    Sort = 3,     // a shift to another slot within the tray or the put-down row
};

constexpr std::string_view EnumName(eDest d) {
    switch (d) {
    case eDest::Take: return "Take";
    case eDest::Putdown: return "Putdown";
    case eDest::Undo: return "Undo";
    case eDest::Sort: return "Sort";
    }
    return "";
}

constexpr int EnumLength(eDest) { return 4; }
