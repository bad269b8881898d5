#pragma once
// Voices on SDL_mixer channels (the device may be SDL's silent "dummy" driver). Pitch is not
// supported by SDL_mixer channels and is ignored here.
#include "audio/AudioBackend.h"

#include <map>
#include <vector>

namespace tn {

class MixerAudioBackend final : public AudioBackend {
public:
    bool isNull() const override { return false; }
    int Play(const AudioClip& clip, bool loop, float gain, float pitch) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetGain(int voice, float gain) override;
    bool IsPlaying(int voice) override;
    void StopAll() override;

private:
    // The channel the voice still owns, or -1.
    int ChannelOf(int voice) const;
    std::map<int, int> _channels;       // voice -> channel
    std::vector<int> _owner;            // channel -> voice
};

} // namespace tn
