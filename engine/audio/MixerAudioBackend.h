#pragma once
// Voices on SDL_mixer channels (the device may be SDL's silent "dummy" driver). Pitch is not
// supported by SDL_mixer channels and is ignored here. A long looping clip (the music) streams
// through the mixer's one music stream instead, so minutes of music are never decoded whole.
#include "audio/AudioBackend.h"

#include <map>
#include <string>
#include <vector>

struct _Mix_Music;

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
    ~MixerAudioBackend() override;

    // Looping clips at least this long stream.
    static constexpr float STREAM_SECONDS = 20.0f;
    // The voice on the music stream, 0 when none.
    int streamVoice() const { return _streamVoice; }

private:
    void StopStream();
    _Mix_Music* _stream = nullptr;
    std::string _streamBytes;  // the encoded file the stream reads from
    int _streamVoice = 0;
    // The channel the voice still owns, or -1.
    int ChannelOf(int voice) const;
    std::map<int, int> _channels;       // voice -> channel
    std::vector<int> _owner;            // channel -> voice
};

} // namespace tn
