#pragma once
// Plays nothing; a voice "plays" for its clip's length / pitch in unscaled virtual time (Time), then
// ends unless it loops. Headless runs and tests see the same isPlaying as a real device would give.
#include "audio/AudioBackend.h"

#include <map>

namespace tn {

class NullAudioBackend final : public AudioBackend {
public:
    bool isNull() const override { return true; }
    int Play(const AudioClip& clip, bool loop, float gain, float pitch) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetGain(int voice, float gain) override;
    bool IsPlaying(int voice) override;
    void StopAll() override { _voices.clear(); }

private:
    struct Voice {
        double length = 0;    // seconds of clip
        double position = 0;  // seconds of clip played
        double lastTime = 0;  // unscaled time of the last update
        float pitch = 1;
        bool loop = false;
        bool paused = false;
    };
    void Advance(Voice& v) const;
    std::map<int, Voice> _voices;
};

} // namespace tn
