#pragma once
// Unscaled blending of premultiplied ARGB8888 pixels straight into the offscreen surface. SDL's own
// software alpha blit goes pixel by pixel; this one does eight (AVX2) or four (SSE2) at a time and
// skips transparent runs, which keeps a 1080 x 1920 frame of a few hundred sprites well inside the
// frame budget. The widest kind the processor has is picked once at run time; every kind gives the
// same bytes. Internal to render/.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tn {

class SoftwareBlitter {
public:
    enum class Kind { Scalar = 0, Sse2 = 1, Avx2 = 2 };

    // Straight RGBA8 (R,G,B,A bytes) to premultiplied ARGB8888 words.
    static void Premultiply(const uint32_t* rgba, size_t count, std::vector<uint32_t>& out);

    // Blends `w` x `h` source pixels over the destination. tint: B, G, R, A factors (0..255) applied
    // to the premultiplied source; `opaque` with a white tint copies rows instead of blending.
    static void Blend(uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int w, int h,
                      const uint8_t tint[4], bool opaque);

    // The same with a chosen kind (false when this processor lacks it), for checks that all agree.
    static bool BlendWith(Kind kind, uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int w, int h,
                          const uint8_t tint[4], bool opaque);
    static bool Supports(Kind kind);
    static Kind Best();
};

} // namespace tn
