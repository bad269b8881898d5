#pragma once
// What a clear of the current level counts as (reported with the level clear event).
#include <cstdint>
#include <string_view>

enum class ClearType : int32_t {
    OneTryClear = 0,
    RetryClear = 1,
    ContinueClear = 2,
};

constexpr std::string_view EnumName(ClearType t) {
    switch (t) {
    case ClearType::OneTryClear: return "OneTryClear";
    case ClearType::RetryClear: return "RetryClear";
    case ClearType::ContinueClear: return "ContinueClear";
    }
    return "";
}

constexpr int EnumLength(ClearType) { return 3; }
