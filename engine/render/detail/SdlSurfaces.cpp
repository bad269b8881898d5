/*
 * Turns a surface of any pixel format into one gapless block of RGBA bytes: a direct pixel
 * conversion is tried first, and a whole-surface conversion takes over when that fails.
 */
#include "render/detail/SdlSurfaces.h"

#include <SDL.h>

namespace tn {

bool SdlSurfaces::ToRgba(SDL_Surface* s, std::vector<uint32_t>& out) {
    if (!s || s->w <= 0 || s->h <= 0) return false;
    out.resize(static_cast<size_t>(s->w) * s->h);
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    int rc = SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32, out.data(),
                               s->w * 4);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (rc != 0) {
        // Palettised images: let SDL convert the whole surface.
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        if (!c) return false;
        SDL_LockSurface(c);
        // Rows are copied one by one because the converted surface's pitch may be larger than c->w
        // * 4, while out has no gap between rows.
        for (int y = 0; y < c->h; ++y)
            SDL_memcpy(out.data() + static_cast<size_t>(y) * c->w, static_cast<uint8_t*>(c->pixels) + y * c->pitch, c->w * 4);
        SDL_UnlockSurface(c);
        SDL_FreeSurface(c);
    }
    return true;
}

} // namespace tn
