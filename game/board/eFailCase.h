#pragma once
// Why a level was lost: the tray is full, or the stage timer ran out.
#include <cstdint>
#include <string_view>

enum class eFailCase : int32_t {
    SpaceFull = 0,
    TimeOver = 1,
};

constexpr std::string_view EnumName(eFailCase c) {
    switch (c) {
    case eFailCase::SpaceFull: return "SpaceFull";
    case eFailCase::TimeOver: return "TimeOver";
    }
    return "";
}

constexpr int EnumLength(eFailCase) { return 2; }
