#pragma once
// SDL surface helpers shared by the render sources. Internal to render/.
#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace tn {

class SdlSurfaces {
public:
    // Any surface to straight RGBA8 (R,G,B,A bytes in memory), rows top to bottom.
    static bool ToRgba(SDL_Surface* s, std::vector<uint32_t>& out);
};

} // namespace tn
