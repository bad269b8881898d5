#pragma once
// A named sound asked for below the sound manager (the record's "Purchase" when a price is affordable).
// The sound manager installs itself as the player of these requests; with none installed they are
// skipped, like any sound that cannot play.
#include <functional>
#include <string>

namespace SoundRequest {

inline std::function<void(const std::string& audioName)>& Player() {
    static std::function<void(const std::string&)> player;
    return player;
}

inline void Play(const std::string& audioName) {
    if (const auto& player = Player()) player(audioName);
}

} // namespace SoundRequest
