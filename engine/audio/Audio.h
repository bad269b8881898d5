#pragma once
// Chooses the audio backend: SDL_mixer (falls back to SDL's silent "dummy" driver with no sound card)
// or the null backend that follows virtual time. Anything that plays before Open gets the null one.
#include "audio/AudioBackend.h"
#include "core/EngineContext.h"

#include <memory>

namespace tn {

class Audio {
public:
    // True when the chosen backend is running (a silent fallback still counts).
    static bool Open(bool null);
    static void Close();
    static bool isOpen() { return Ctx()._backend != nullptr; }
    static bool isNull();

    static AudioBackend& backend();
    // Opens the null backend if nothing is open yet.
    static void EnsureOpen();

private:
    struct ContextState {  // this class's part of the engine context
        std::unique_ptr<AudioBackend> _backend;
    };
    static ContextState& Ctx() { return EngineContext::Current().Get<ContextState>(); }
};

} // namespace tn
