#pragma once
// A sound definition asset ("AudioSO/<name>"): which channel kind it plays on and its clip.
// The asset's name is the sound's name.
#include "audio/AudioClip.h"
#include "serialize/Record.h"

#include <cstdint>
#include <string>

enum class AudioType : int32_t { MASTER = 0, BGM = 1, SFX = 2 };

struct AudioSO {
    AudioType audioType = AudioType::SFX;
    std::string clip;  // resource path of the clip, "Sounds/Button"
};
TN_RECORD(AudioSO, audioType, clip)

// A definition with its loaded clip, as the sound manager indexes it.
struct LoadedAudio {
    std::string name;
    AudioType audioType = AudioType::SFX;
    tn::AudioClipRef clip;
};
