#pragma once
// Reading and writing image files as straight RGBA8 pixels (rows top to bottom), for screenshots,
// golden-image checks and tools. PNG and anything SDL_image decodes.
#include <cstdint>
#include <string>
#include <vector>

namespace tn {

class ImageFile {
public:
    static bool Load(const std::string& path, int& width, int& height, std::vector<uint32_t>& rgba);
    static bool SavePng(const std::string& path, const uint32_t* rgba, int width, int height);

    // Byte helpers: a pixel is R,G,B,A in memory.
    static constexpr uint32_t Pack(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16) |
               (static_cast<uint32_t>(a) << 24);
    }
    static constexpr uint8_t R(uint32_t p) { return p & 0xFF; }
    static constexpr uint8_t G(uint32_t p) { return (p >> 8) & 0xFF; }
    static constexpr uint8_t B(uint32_t p) { return (p >> 16) & 0xFF; }
    static constexpr uint8_t A(uint32_t p) { return (p >> 24) & 0xFF; }
};

} // namespace tn
