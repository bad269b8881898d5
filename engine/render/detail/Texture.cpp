#include "render/detail/Texture.h"

#include "render/RenderDevice.h"

#include <SDL.h>

namespace tn {

Texture::~Texture() {
    // A closed backend took its textures with its renderer.
    if (IsLive()) SDL_DestroyTexture(sdl);
}

bool Texture::IsLive() const {
    return sdl && generation == RenderDevice::generation() && RenderDevice::HasRenderer();
}

} // namespace tn
