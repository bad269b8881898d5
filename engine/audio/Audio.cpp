/*
 * Keeps one backend in the engine context and opens or closes the mixer device along with it; Open
 * first closes what was there and always leaves a backend installed, even when it returns false.
 */
#include "audio/Audio.h"

#include "audio/AudioBackend.h"
#include "audio/MixerAudioBackend.h"
#include "audio/MixerDevice.h"
#include "audio/NullAudioBackend.h"
#include "core/Log.h"

namespace tn {

bool Audio::Open(bool null) {
    Close();
    if (null) {
        // The decoders measure clip lengths; without them WAV lengths still come from SDL.
        MixerDevice::Open(true);
        Ctx()._backend = std::make_unique<NullAudioBackend>();
        return true;
    }
    if (!MixerDevice::Open(false)) {
        Log::Warning("audio: SDL_mixer unavailable, using the null backend");
        Ctx()._backend = std::make_unique<NullAudioBackend>();
        return false;
    }
    Ctx()._backend = std::make_unique<MixerAudioBackend>();
    return true;
}

// The backend is stopped and destroyed before the device closes, so it never outlives the device.
// Calling this with nothing open skips the stop.
void Audio::Close() {
    if (Ctx()._backend) Ctx()._backend->StopAll();
    Ctx()._backend.reset();
    MixerDevice::Close();
}

bool Audio::isNull() { return !Ctx()._backend || Ctx()._backend->isNull(); }

void Audio::EnsureOpen() {
    if (!Ctx()._backend) Open(true);
}

AudioBackend& Audio::backend() {
    EnsureOpen();
    return *Ctx()._backend;
}

} // namespace tn
