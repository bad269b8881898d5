/*
 * Opens and closes the one process-wide mixer device, trying the real sound device first unless
 * told otherwise and then the dummy driver. Open records the format's byte rate, which turns
 * decoded sizes into seconds. Open and Close both change the generation that marks decoded chunks
 * as outdated.
 */
#include "audio/MixerDevice.h"

#include "core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace tn {

namespace {

// While SDL probes for a sound device, ALSA prints a screen of its own errors straight to standard
// error (its error handler is not reachable through SDL). The probe's outcome is logged in one
// line instead, so its chatter goes nowhere.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        _saved = ::dup(STDERR_FILENO);
        const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only when the original descriptor was saved, since it could not be restored
        // otherwise.
        if (_saved >= 0 && sink >= 0) ::dup2(sink, STDERR_FILENO);
        if (sink >= 0) ::close(sink);
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (_saved < 0) return;
        ::dup2(_saved, STDERR_FILENO);
        ::close(_saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int _saved = -1;
};

} // namespace

bool MixerDevice::TryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Undoes the init, so the next attempt picks its driver afresh.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool MixerDevice::Open(bool dummyOnly) {
    // An open dummy device satisfies either request, but a real one is closed and replaced when
    // dummyOnly is asked for.
    if (_open && (_dummy || !dummyOnly)) return true;
    Close();
    bool ok = false;
    if (!dummyOnly) {
        // Scoped to the probe, so standard error is back before the warning below is logged.
        QuietStandardError quiet;
        ok = TryOpen();
    }
    if (!ok) {
        if (!dummyOnly) Log::Warning("no sound device ({}); audio goes on silently", Mix_GetError());
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ok = TryOpen();
        // The hint is reset so that a later Open can look for a real device again.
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
    // For 44100 Hz, stereo, 16-bit this is 44100 x 2 x 2 = 176400.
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
