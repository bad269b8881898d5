#pragma once
// Plays clips through a mixer group. Volume = volume x the group's gain (mixer dB chain), 0 when
// muted; changes apply every frame. Stops when disabled or destroyed. Every start is written to
// the mixer's play log.
#include "audio/AudioClip.h"
#include "core/Component.h"

#include <string>
#include <vector>

namespace tn {

class AudioMixer;

class AudioSource : public Component {
public:
    ~AudioSource() override;

    AudioClipRef clip;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool mute = false;
    bool playOnAwake = false;
    std::string outputGroup = "Master";
    AudioMixer* mixer = nullptr;  // null: AudioMixer::main()

    // Restarts `clip` from the beginning; nothing happens without a clip.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // True while the main voice plays (not while paused, not for one-shots).
    bool isPlaying() const;
    bool isPaused() const { return _paused; }
    // Fire-and-forget on top of whatever plays; stopped with the source.
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1.0f);

    // Linear gain the source plays at now.
    float EffectiveGain(float scale = 1.0f) const;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopVoices();
    // Into the mixer's play log.
    void Record(const AudioClip& played, float playedVolume, float gain, bool looping);
    int _voice = 0;
    bool _paused = false;
    struct OneShot { int voice; float scale; };
    std::vector<OneShot> _oneShots;
};

} // namespace tn
