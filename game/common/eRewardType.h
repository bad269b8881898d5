#pragma once
// What a reward line grants. The amounts of the three unlimited-life kinds are minutes once a
// package has been built.
#include <cstdint>
#include <string_view>

enum class eRewardType : int32_t {
    Coin = 0,
    FillLife = 1,
    Undo = 2,
    PutDown = 3,
    Shuffle = 4,
    FiveMinLife = 5,
    OneHourLife = 6,
    OneDayLife = 7,
    Life = 8,
};

// The member's name, as resource paths and text keys spell it ("ItemIcons/Coin"); "" out of range.
constexpr std::string_view EnumName(eRewardType type) {
    switch (type) {
    case eRewardType::Coin: return "Coin";
    case eRewardType::FillLife: return "FillLife";
    case eRewardType::Undo: return "Undo";
    case eRewardType::PutDown: return "PutDown";
    case eRewardType::Shuffle: return "Shuffle";
    case eRewardType::FiveMinLife: return "FiveMinLife";
    case eRewardType::OneHourLife: return "OneHourLife";
    case eRewardType::OneDayLife: return "OneDayLife";
    case eRewardType::Life: return "Life";
    }
    return "";
}

// The three boosters, which fly to their own counters.
constexpr bool IsBoosterType(eRewardType type) {
    return type == eRewardType::Undo || type == eRewardType::PutDown || type == eRewardType::Shuffle;
}

// Every kind that lands on the life counter: hearts, the refill and unlimited time.
constexpr bool IsLifeType(eRewardType type) {
    return type == eRewardType::FillLife || type == eRewardType::Life || type == eRewardType::FiveMinLife ||
           type == eRewardType::OneHourLife || type == eRewardType::OneDayLife;
}

// Number of members; found by Util::GetEnumLength through argument-dependent lookup.
constexpr int EnumLength(eRewardType) { return 9; }
