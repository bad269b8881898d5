#pragma once
// The two ways of play; no record stores it. Daily bonus stages are the timed way.
#include <cstdint>
#include <string_view>

enum class eStageMode : int32_t {
    None = 0,
    Normal = 1,
    TimeAttack = 2,
};

constexpr std::string_view EnumName(eStageMode m) {
    switch (m) {
    case eStageMode::None: return "None";
    case eStageMode::Normal: return "Normal";
    case eStageMode::TimeAttack: return "TimeAttack";
    }
    return "";
}

constexpr int EnumLength(eStageMode) { return 3; }
