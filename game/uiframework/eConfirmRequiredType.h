#pragma once
// What a confirmation popup asks or reports: cloud save and load questions and their results, a
// missing network, an empty cloud copy.
#include <cstdint>
#include <string_view>

enum class eConfirmRequiredType : int32_t {
    Save = 0,
    Save_Completed = 1,
    Save_Failed = 2,
    Load = 3,
    Load_Completed = 4,
    Load_Failed = 5,
    Network = 6,
    Empty_Data = 7,
};

// The member's name as written ("Save_Completed"); "" out of range.
constexpr std::string_view EnumName(eConfirmRequiredType type) {
    switch (type) {
    case eConfirmRequiredType::Save: return "Save";
    case eConfirmRequiredType::Save_Completed: return "Save_Completed";
    case eConfirmRequiredType::Save_Failed: return "Save_Failed";
    case eConfirmRequiredType::Load: return "Load";
    case eConfirmRequiredType::Load_Completed: return "Load_Completed";
    case eConfirmRequiredType::Load_Failed: return "Load_Failed";
    case eConfirmRequiredType::Network: return "Network";
    case eConfirmRequiredType::Empty_Data: return "Empty_Data";
    }
    return "";
}

// Number of members; found by Util::GetEnumLength through argument-dependent lookup.
constexpr int EnumLength(eConfirmRequiredType) { return 8; }
