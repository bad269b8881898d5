/*
 * Drives one restartable main voice and a list of overlapping one-shot voices on the shared
 * backend. Starting a sound fixes its clip, loop flag and pitch, while Update pushes a fresh gain
 * to the held voices, so volume, mute and mixer changes reach sounds already playing. Voice 0
 * means none, and stopping resets to it.
 */
#include "audio/AudioSource.h"

#include "audio/Audio.h"
#include "audio/AudioBackend.h"
#include "audio/AudioMixer.h"
#include "core/GameObject.h"
#include "core/Time.h"

#include <algorithm>

namespace tn {

AudioSource::~AudioSource() { StopVoices(); }

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

// Muting gives gain 0 but leaves the voice running, so unmuting resumes mid-clip. A negative
// volume counts as 0.
float AudioSource::EffectiveGain(float scale) const {
    if (mute) return 0.0f;
    const AudioMixer& m = mixer ? *mixer : AudioMixer::main();
    return std::max(0.0f, volume * scale) * m.GroupGain(outputGroup);
}

void AudioSource::Play() {
    AudioBackend& b = Audio::backend();
    // The old voice ends before the clip is checked, so Play also silences the source when clip
    // has been cleared.
    if (_voice) b.Stop(_voice);
    _voice = 0;
    _paused = false;
    if (!clip) return;
    _voice = b.Play(*clip, loop, EffectiveGain(), pitch);
    // A start the backend refused returns 0 and is not logged.
    if (_voice) Record(*clip, volume, EffectiveGain(), loop);
}

void AudioSource::Record(const AudioClip& played, float playedVolume, float gain, bool looping) {
    AudioMixer& m = mixer ? *mixer : AudioMixer::main();
    m.RecordPlay({played.name(), outputGroup, playedVolume, gain, looping, gameObject() ? gameObject()->name : "",
                  Time::frameCount()});
}

// Ends the main voice only; one-shots play on until StopVoices.
void AudioSource::Stop() {
    if (_voice && Audio::isOpen()) Audio::backend().Stop(_voice);
    _voice = 0;
    _paused = false;
}

void AudioSource::Pause() {
    if (!_voice || _paused) return;
    Audio::backend().SetPaused(_voice, true);
    _paused = true;
}

void AudioSource::UnPause() {
    if (!_voice || !_paused) return;
    Audio::backend().SetPaused(_voice, false);
    _paused = false;
}

bool AudioSource::isPlaying() const { return _voice && Audio::isOpen() && Audio::backend().IsPlaying(_voice); }

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot) return;
    AudioBackend& b = Audio::backend();
    int v = b.Play(*oneShot, false, EffectiveGain(volumeScale), pitch);
    if (!v) return;
    Record(*oneShot, volume * volumeScale, EffectiveGain(volumeScale), false);
    // Forget finished ones so the list stays as long as what is audible.
    std::erase_if(_oneShots, [&](const OneShot& o) { return !b.IsPlaying(o.voice); });
    // The scale is kept because Update recomputes this voice's gain from it.
    _oneShots.push_back({v, volumeScale});
}

void AudioSource::Update() {
    if (!Audio::isOpen()) return;
    AudioBackend& b = Audio::backend();
    if (_voice) b.SetGain(_voice, EffectiveGain());
    for (const OneShot& o : _oneShots) b.SetGain(o.voice, EffectiveGain(o.scale));
}

// Can run repeatedly, as it does through OnDisable, OnDestroy and the destructor, because the
// handles are cleared each time.
void AudioSource::StopVoices() {
    if (Audio::isOpen()) {
        AudioBackend& b = Audio::backend();
        if (_voice) b.Stop(_voice);
        for (const OneShot& o : _oneShots) b.Stop(o.voice);
    }
    _voice = 0;
    _paused = false;
    _oneShots.clear();
}

void AudioSource::OnDisable() { StopVoices(); }

void AudioSource::OnDestroy() { StopVoices(); }

} // namespace tn
