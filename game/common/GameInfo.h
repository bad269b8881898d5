#pragma once
// The game's name and version as shown to players and stored with saves.
namespace GameInfo {
inline constexpr const char* kName = "Triplenest";
inline constexpr const char* kVersion = "0.1.0";
} // namespace GameInfo
