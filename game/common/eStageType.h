#pragma once
// Which family of stage files is played; only Normal and DailyBonus are ever selected.
#include <cstdint>
#include <string_view>

enum class eStageType : int32_t {
    None = 0,
    Normal = 1,
    DailyBonus = 2,
    Before = 3,
};

// The member's name, the first folder of the stage paths ("StageData/Normal/...").
constexpr std::string_view EnumName(eStageType t) {
    switch (t) {
    case eStageType::None: return "None";
    case eStageType::Normal: return "Normal";
    case eStageType::DailyBonus: return "DailyBonus";
    case eStageType::Before: return "Before";
    }
    return "";
}

constexpr int EnumLength(eStageType) { return 4; }
