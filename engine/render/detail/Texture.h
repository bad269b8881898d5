#pragma once
// The texture behind a TextureRef. Internal to render/: only the backend's sources include this.
// A texture belongs to one backend generation; once that backend closes, its SDL texture is gone
// with the renderer and the handle only keeps its size.
#include <cstdint>
#include <vector>

struct SDL_Texture;

namespace tn {

struct Texture {
    SDL_Texture* sdl = nullptr;
    int width = 0;
    int height = 0;
    uint32_t generation = 0;
    uint64_t serial = 0;  // never reused, unlike the address: tells drawing steps of two frames apart
    bool opaque = false;  // every pixel has alpha 255: drawn untinted it can be copied without blending
    std::vector<uint32_t> premultiplied;  // offscreen backend only: ARGB8888 for the direct blitter

    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();
    // Drawable with the backend that is open now.
    bool IsLive() const;
};

} // namespace tn
