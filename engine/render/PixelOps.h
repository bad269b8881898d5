#pragma once
// CPU pixel work on straight RGBA8 buffers (R,G,B,A bytes in memory, rows top to bottom): resampling
// to a drawn size and blurring for soft shadows.
#include <cstdint>
#include <vector>

namespace tn {

class PixelOps {
public:
    // Area-averaged (downscale) or bilinear (upscale) resample, weighting colour by alpha so that
    // transparent pixels do not bleed dark fringes.
    static void Resample(const uint32_t* src, int sw, int sh, int dw, int dh, std::vector<uint32_t>& out);

    // Alpha channel of `src` blurred (three box passes ~ Gaussian) into a buffer padded by `pad`
    // pixels on every side; the result is `alpha` scaled, in [0, 255].
    static void BlurAlpha(const uint32_t* src, int w, int h, int radius, int pad, std::vector<uint8_t>& out);
};

} // namespace tn
