#pragma once
// How the current level was entered (reported with the level start event).
#include <cstdint>
#include <string_view>

enum class PlayType : int32_t {
    LobbyStart = 0,
    FailedRetry = 1,
    ContinueStart = 2,
};

constexpr std::string_view EnumName(PlayType t) {
    switch (t) {
    case PlayType::LobbyStart: return "LobbyStart";
    case PlayType::FailedRetry: return "FailedRetry";
    case PlayType::ContinueStart: return "ContinueStart";
    }
    return "";
}

constexpr int EnumLength(PlayType) { return 3; }
