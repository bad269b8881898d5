#pragma once
// How a daily spin is paid; also names the three prize wheels.
#include <cstdint>
#include <string_view>

enum class ePayType : int32_t {
    Free = 0,
    Coin = 1,
    RewardAD = 2,
};

constexpr std::string_view EnumName(ePayType type) {
    switch (type) {
    case ePayType::Free: return "Free";
    case ePayType::Coin: return "Coin";
    case ePayType::RewardAD: return "RewardAD";
    }
    return "";
}

constexpr int EnumLength(ePayType) { return 3; }
