/*
 * Maps voice handles to SDL_mixer channels, or to the single music stream for long loops. Two
 * tables, voice to channel and channel to voice, must agree before a handle may touch a channel,
 * because SDL_mixer reuses channels once their sound ends. Each control call tests for the stream
 * voice first and then looks up the channel; a stale handle does nothing.
 */
#include "audio/MixerAudioBackend.h"

#include "audio/AudioClip.h"
#include "audio/AudioClipData.h"
#include "core/Log.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace tn {

namespace {
// Scales 0..1 to SDL_mixer's 0..128, so 0.5 becomes 64; gains above 1 are capped.
int ToVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
} // namespace

MixerAudioBackend::~MixerAudioBackend() { StopStream(); }

void MixerAudioBackend::StopStream() {
    if (_stream) {
        Mix_HaltMusic();
        // The music object reads from _streamBytes while it exists, so it is freed before the
        // bytes are cleared.
        Mix_FreeMusic(_stream);
    }
    _stream = nullptr;
    _streamBytes.clear();
    _streamVoice = 0;
}

int MixerAudioBackend::Play(const AudioClip& clip, bool loop, float gain, float /*pitch*/) {
    if (loop && clip.impl() && clip.length() >= STREAM_SECONDS) {
        // There is one music stream, so a new long loop ends the previous one, whose handle then
        // reads as not playing.
        StopStream();
        // Copied into a member because SDL_RWFromConstMem only points at the memory, which must
        // outlive the stream.
        _streamBytes = clip.impl()->bytes;
        SDL_RWops* rw = SDL_RWFromConstMem(_streamBytes.data(), static_cast<int>(_streamBytes.size()));
        _stream = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
        if (_stream && Mix_PlayMusic(_stream, -1) == 0) {
            Mix_VolumeMusic(ToVolume(gain));
            _streamVoice = NextVoice();
            return _streamVoice;
        }
        Log::Warning("audio '{}' does not stream ({}); it plays decoded", clip.name(), Mix_GetError());
        StopStream();
    }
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
    // The channel's last voice may have ended without anyone asking. Its entry is dropped here so
    // that the table does not keep dead handles.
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
    if (voice != 0 && voice == _streamVoice) {
        StopStream();
        return;
    }
    int ch = ChannelOf(voice);
    if (ch >= 0) {
        Mix_HaltChannel(ch);
        _owner[ch] = 0;
    }
    _channels.erase(voice);
}

void MixerAudioBackend::SetPaused(int voice, bool paused) {
    if (voice != 0 && voice == _streamVoice) {
        if (paused)
            Mix_PauseMusic();
        else
            Mix_ResumeMusic();
        return;
    }
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    if (paused)
        Mix_Pause(ch);
    else
        Mix_Resume(ch);
}

void MixerAudioBackend::SetGain(int voice, float gain) {
    if (voice != 0 && voice == _streamVoice) {
        Mix_VolumeMusic(ToVolume(gain));
        return;
    }
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, ToVolume(gain));
}

bool MixerAudioBackend::IsPlaying(int voice) {
    if (voice != 0 && voice == _streamVoice) return Mix_PlayingMusic() && !Mix_PausedMusic();
    int ch = ChannelOf(voice);
    if (ch < 0) return false;
    // Mix_Playing stays true for a paused channel, so a paused voice keeps its channel and only a
    // finished one is forgotten.
    if (!Mix_Playing(ch)) {
        _owner[ch] = 0;
        _channels.erase(voice);
        return false;
    }
    return !Mix_Paused(ch);
}

void MixerAudioBackend::StopAll() {
    StopStream();
    Mix_HaltChannel(-1);
    _channels.clear();
    std::fill(_owner.begin(), _owner.end(), 0);
}

} // namespace tn
