/*
 * Simulates playback by keeping a position per voice that moves only when the voice is queried or
 * its pause state changes.
 */
#include "audio/NullAudioBackend.h"

#include "audio/AudioClip.h"
#include "core/Time.h"

#include <algorithm>

namespace tn {

int NullAudioBackend::Play(const AudioClip& clip, bool loop, float /*gain*/, float pitch) {
    Voice v;
    v.length = clip.length();
    v.lastTime = Time::unscaledTime();
    // The floor keeps time moving forward for a zero or negative pitch.
    v.pitch = std::max(0.01f, pitch);
    v.loop = loop;
    int id = NextVoice();
    _voices[id] = v;
    return id;
}

void NullAudioBackend::Advance(Voice& v) const {
    double now = Time::unscaledTime();
    if (!v.paused) v.position += (now - v.lastTime) * v.pitch;
    v.lastTime = now;
}

void NullAudioBackend::Stop(int voice) { _voices.erase(voice); }

void NullAudioBackend::SetPaused(int voice, bool paused) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    // Settles the time up to now under the old state, so paused time is never counted as played.
    Advance(it->second);
    it->second.paused = paused;
}

void NullAudioBackend::SetGain(int /*voice*/, float /*gain*/) {}

bool NullAudioBackend::IsPlaying(int voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return false;
    Voice& v = it->second;
    Advance(v);
    // A 3 s clip at pitch 2 ends after 1.5 s; the small tolerance absorbs rounding.
    if (!v.loop && v.position >= v.length - 1e-6) {
        _voices.erase(it);
        return false;
    }
    return !v.paused;
}

} // namespace tn
