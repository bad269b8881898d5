#pragma once
// Textures derived from a sprite's pixels at a drawn size, built on the CPU and cached:
// the soft drop shadow and the dissolve cut-out with its glowing edge.
#include "render/Graphics.h"
#include "render/Sprite.h"

namespace tn {

class SpriteEffects {
public:
    static constexpr int kDissolveSteps = 64;

    // A blurred, darkened copy padded by `pad` pixels on each side (texture is (w+2pad) x (h+2pad)).
    static TextureRef Shadow(const Sprite& sprite, int w, int h, int& pad);
    // The sprite with the pixels whose noise value is below `threshold` (0..1) removed; null when the
    // threshold hides everything.
    static TextureRef Dissolve(const Sprite& sprite, int w, int h, float threshold);
    // The same cut on a pixel buffer (straight RGBA8), for tests and tools.
    static void ApplyDissolve(std::vector<uint32_t>& rgba, int w, int h, float threshold);

    // The fixed, tileable noise field in [0, 1), roughly uniform; u, v wrap.
    static float Noise(float u, float v);

    static void ClearCache();
};

} // namespace tn
