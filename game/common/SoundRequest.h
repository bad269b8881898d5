#pragma once
// A named sound asked for below the sound manager (the record's "Purchase" when a price is affordable).
// It goes to whoever serves ISoundRequests (the sound manager while it lives); with none plugged it is
// skipped, like any sound that cannot play.
#include "common/ISoundRequests.h"
#include "common/Uplink.h"

#include <string>

namespace SoundRequest {

inline void Play(const std::string& audioName) {
    if (ISoundRequests* player = Uplink<ISoundRequests>::Get()) player->PlayRequested(audioName);
}

} // namespace SoundRequest
