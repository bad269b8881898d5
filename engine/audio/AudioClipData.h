#pragma once
// What an AudioClip holds for the mixer backend. Internal to audio/.
#include "audio/AudioClip.h"

#include <cstdint>
#include <string>

struct Mix_Chunk;

namespace tn {

struct AudioClip::Impl {
    std::string file;
    std::string bytes;           // the encoded file, to decode again for a new device
    Mix_Chunk* chunk = nullptr;  // decoded for the device of `generation`
    uint32_t generation = 0;
    ~Impl();
    // The decoded chunk for the open device, decoding when needed; null without a device.
    Mix_Chunk* Chunk();
};

} // namespace tn
