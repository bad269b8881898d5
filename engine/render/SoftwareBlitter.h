#pragma once
// Unscaled blending of premultiplied ARGB8888 pixels straight into the offscreen surface. SDL's own
// software alpha blit goes pixel by pixel; this one does four at a time (SSE2) and skips transparent
// runs, which keeps a 1080 x 1920 frame of a few hundred sprites well inside the frame budget.
// Internal to render/.
#include <cstdint>
#include <vector>

namespace tn {

class SoftwareBlitter {
public:
    // Straight RGBA8 (R,G,B,A bytes) to premultiplied ARGB8888 words.
    static void Premultiply(const uint32_t* rgba, size_t count, std::vector<uint32_t>& out);

    // Blends `w` x `h` source pixels over the destination. tint: B, G, R, A factors (0..255) applied
    // to the premultiplied source; `opaque` with a white tint copies rows instead of blending.
    static void Blend(uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int w, int h,
                      const uint8_t tint[4], bool opaque);
};

} // namespace tn
