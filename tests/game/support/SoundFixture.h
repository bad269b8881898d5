#pragma once
// Sound definitions with short silent clips in a test's assets directory, and the sound manager
// made from them; what was played is read from the mixer's play log.
#include "audio/Audio.h"
#include "audio/AudioClip.h"
#include "audio/AudioMixer.h"
#include "core/GameObject.h"
#include "core/Object.h"
#include "engine/storage/TestDirectory.h"
#include "support/AudioSO.h"
#include "support/SoundManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace soundtest {

// 8 kHz 16-bit mono silence of the given length.
inline std::string SilentWav(double seconds) {
    const uint32_t rate = 8000, samples = static_cast<uint32_t>(rate * seconds), bytes = samples * 2;
    std::string w = "RIFF";
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](uint16_t v) {
        w += static_cast<char>(v & 0xFF);
        w += static_cast<char>(v >> 8);
    };
    u32(36 + bytes);
    w += "WAVEfmt ";
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    w += "data";
    u32(bytes);
    w.append(bytes, '\0');
    return w;
}

// "AudioSO/<name>" of `type` whose clip "Sounds/<name>" lasts `seconds`.
inline void WriteSound(const tn::test::TestDirectory& dir, const std::string& name, AudioType type, double seconds) {
    dir.Write("Sounds/" + name + ".wav", SilentWav(seconds));
    dir.Write("AudioSO/" + name + ".json",
              "{\"audioType\":" + std::to_string(static_cast<int>(type)) + ",\"clip\":\"Sounds/" + name + "\"}");
}

// The game's two pieces of music (2 s loops) and the button click (0.5 s).
inline void WriteGameSounds(const tn::test::TestDirectory& dir) {
    WriteSound(dir, "Button", AudioType::SFX, 0.5);
    WriteSound(dir, "LobbyBgm", AudioType::BGM, 2.0);
    WriteSound(dir, "InGameBgm", AudioType::BGM, 2.0);
}

// A new sound manager (the old one goes first), made from the definitions now in the assets.
inline SoundManager* FreshSoundManager() {
    if (SoundManager::HasInstance()) {
        tn::Object::DestroyImmediate(SoundManager::Instance()->gameObject());
    }
    tn::AudioClip::ClearCache();
    return SoundManager::Instance();
}

inline std::vector<tn::AudioMixer::PlayRecord> Plays() {
    const auto& log = tn::AudioMixer::main().playLog();
    return {log.begin(), log.end()};
}

} // namespace soundtest
