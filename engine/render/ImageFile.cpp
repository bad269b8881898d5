/*
 * Moves pixels between image files and RGBA8 buffers through a temporary SDL surface that each
 * function frees before returning.
 */
#include "render/ImageFile.h"

#include "core/Log.h"
#include "render/detail/SdlSurfaces.h"

#include <SDL.h>
#include <SDL_image.h>

namespace tn {

bool ImageFile::Load(const std::string& path, int& width, int& height, std::vector<uint32_t>& rgba) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        Log::Warning("cannot read image '{}': {}", path, IMG_GetError());
        return false;
    }
    bool ok = SdlSurfaces::ToRgba(s, rgba);
    // The size is filled in even when the conversion failed, so callers must go by the return
    // value.
    width = s->w;
    height = s->h;
    SDL_FreeSurface(s);
    return ok;
}

bool ImageFile::SavePng(const std::string& path, const uint32_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    // The surface borrows the caller's pixels, with rows of width * 4 bytes, so freeing it leaves
    // them alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(rgba), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Error("cannot write PNG '{}': {}", path, IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

} // namespace tn
