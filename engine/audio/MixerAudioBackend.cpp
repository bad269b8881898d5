#include "audio/MixerAudioBackend.h"

#include "audio/AudioClip.h"
#include "audio/AudioClipData.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace tn {

namespace {
int ToVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
} // namespace

int MixerAudioBackend::Play(const AudioClip& clip, bool loop, float gain, float /*pitch*/) {
    Mix_Chunk* chunk = clip.impl() ? clip.impl()->Chunk() : nullptr;
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy: grow once rather than drop the sound.
        Mix_AllocateChannels(Mix_AllocateChannels(-1) + 16);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) return 0;
    }
    Mix_Volume(channel, ToVolume(gain));
    if (static_cast<int>(_owner.size()) <= channel) _owner.resize(channel + 1, 0);
    if (int old = _owner[channel]) _channels.erase(old);
    int id = NextVoice();
    _owner[channel] = id;
    _channels[id] = channel;
    return id;
}

int MixerAudioBackend::ChannelOf(int voice) const {
    auto it = _channels.find(voice);
    if (it == _channels.end()) return -1;
    int ch = it->second;
    return ch < static_cast<int>(_owner.size()) && _owner[ch] == voice ? ch : -1;
}

void MixerAudioBackend::Stop(int voice) {
    int ch = ChannelOf(voice);
    if (ch >= 0) {
        Mix_HaltChannel(ch);
        _owner[ch] = 0;
    }
    _channels.erase(voice);
}

void MixerAudioBackend::SetPaused(int voice, bool paused) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    if (paused)
        Mix_Pause(ch);
    else
        Mix_Resume(ch);
}

void MixerAudioBackend::SetGain(int voice, float gain) {
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, ToVolume(gain));
}

bool MixerAudioBackend::IsPlaying(int voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return false;
    if (!Mix_Playing(ch)) {
        _owner[ch] = 0;
        _channels.erase(voice);
        return false;
    }
    return !Mix_Paused(ch);
}

void MixerAudioBackend::StopAll() {
    Mix_HaltChannel(-1);
    _channels.clear();
    std::fill(_owner.begin(), _owner.end(), 0);
}

} // namespace tn
