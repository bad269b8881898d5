#pragma once
// Where voices play: SDL_mixer channels, or virtual time only. A voice is a handle > 0; 0 is none.
// A finished or stopped voice reads as not playing forever after (handles are never reused).
namespace tn {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool isNull() const = 0;
    virtual int Play(const AudioClip& clip, bool loop, float gain, float pitch) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    // False once the voice has ended, and while it is paused.
    virtual bool IsPlaying(int voice) = 0;
    virtual void StopAll() = 0;

protected:
    // Shared by every backend, so a handle from a closed backend never names a voice of the next one.
    static int NextVoice() { return ++s_lastVoice; }

private:
    static inline int s_lastVoice = 0;
};

} // namespace tn
