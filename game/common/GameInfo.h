#pragma once
// The game's name and version as shown to players and stored with saves.
namespace GameInfo {
inline constexpr const char* kName = "Triplenest";
// Above patch 13 of major 1 and of a later major, so the start-up's version check (which wipes
// rooms saved by 1.x.0 ... 1.x.13 and by earlier majors) never wipes rooms this or a later 2.x
// version saved, whatever its minor and patch.
inline constexpr const char* kVersion = "2.0.0";
} // namespace GameInfo
