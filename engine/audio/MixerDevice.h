#pragma once
// The SDL_mixer device. Internal to audio/. With no sound card, opening falls back to SDL's "dummy"
// driver, which plays nothing but still decodes clips. Every open or close bumps the generation,
// so clips decoded for an older device decode again.
#include <cstdint>

namespace tn {

class MixerDevice {
public:
    // dummyOnly: skip the real sound device (the null backend only needs the decoders).
    static bool Open(bool dummyOnly);
    static void Close();
    static bool isOpen() { return _open; }
    static bool isDummy() { return _dummy; }
    static uint32_t generation() { return _generation; }
    // Bytes of decoded audio per second of sound in the device's format.
    static int bytesPerSecond() { return _bytesPerSecond; }

private:
    static bool TryOpen();
    static inline bool _open = false;
    static inline bool _dummy = false;
    static inline uint32_t _generation = 1;
    static inline int _bytesPerSecond = 0;
};

} // namespace tn
