#include "audio/MixerDevice.h"

#include "core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace tn {

bool MixerDevice::TryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool MixerDevice::Open(bool dummyOnly) {
    if (_open && (_dummy || !dummyOnly)) return true;
    Close();
    bool ok = false;
    if (!dummyOnly) ok = TryOpen();
    if (!ok) {
        if (!dummyOnly) Log::Warning("no sound device ({}); audio goes on silently", Mix_GetError());
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ok = TryOpen();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        _dummy = ok;
    } else {
        _dummy = false;
    }
    if (!ok) {
        Log::Warning("audio decoders unavailable: {}", Mix_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(32);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    _bytesPerSecond = freq * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    _open = true;
    ++_generation;
    return true;
}

void MixerDevice::Close() {
    if (!_open) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _open = false;
    _dummy = false;
    _bytesPerSecond = 0;
    ++_generation;
}

} // namespace tn
