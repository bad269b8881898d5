/*
 * Rescales RGBA8 images and blurs their alpha on the CPU. Resample gathers the source pixels under
 * each output pixel into an Accum and writes their weighted mean. BlurAlpha runs BoxLine over a
 * padded float copy of the alpha. Both zero the output before checking the input, so bad input
 * yields zeros.
 */
#include "render/PixelOps.h"

#include <algorithm>
#include <cmath>

namespace tn {

namespace {

// Colour is weighted by alpha, alpha by coverage alone: opaque red and a fully transparent pixel
// at 0.5 each give a = 127.5 and w = 1, so red stays 255 and alpha becomes 128.
struct Accum {
    double r = 0, g = 0, b = 0, a = 0, w = 0;
    void Add(uint32_t p, double weight) {
        double alpha = ((p >> 24) & 0xFF) * weight;
        r += (p & 0xFF) * alpha;
        g += ((p >> 8) & 0xFF) * alpha;
        b += ((p >> 16) & 0xFF) * alpha;
        a += alpha;
        w += weight;
    }
    uint32_t Pixel() const {
        if (w <= 0 || a <= 0) return 0;
        auto c = [](double v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
        return c(r / a) | (c(g / a) << 8) | (c(b / a) << 16) | (c(a / w) << 24);
    }
};

// One box-blur pass along a line of `n` values with stride, radius r, into dst.
void BoxLine(const float* src, float* dst, int n, int stride, int r) {
    // A running sum over 2r + 1 values: each step adds the one entering and drops the one leaving.
    // Values outside the line count as 0. src and dst must differ, because src[i - r] is read
    // after dst[i - r] was written.
    float sum = 0;
    float inv = 1.0f / (2 * r + 1);
    for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? src[i * stride] : 0.0f;
    for (int i = 0; i < n; ++i) {
        dst[i * stride] = sum * inv;
        int add = i + r + 1, sub = i - r;
        if (add < n) sum += src[add * stride];
        if (sub >= 0) sum -= src[sub * stride];
    }
}

} // namespace

void PixelOps::Resample(const uint32_t* src, int sw, int sh, int dw, int dh, std::vector<uint32_t>& out) {
    out.assign(static_cast<size_t>(std::max(0, dw)) * std::max(0, dh), 0);
    if (!src || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    if (sw == dw && sh == dh) {
        std::copy(src, src + static_cast<size_t>(sw) * sh, out.begin());
        return;
    }
    double fx = static_cast<double>(sw) / dw, fy = static_cast<double>(sh) / dh;
    for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
            Accum acc;
            // Shrinking on either axis uses area averaging for both. From 3 pixels to 2, fx is 1.5
            // and the first output takes pixel 0 whole and half of pixel 1.
            if (fx > 1.0 || fy > 1.0) {
                // Area average over the source footprint (weights for partly covered edge pixels).
                double x0 = x * fx, x1 = (x + 1) * fx, y0 = y * fy, y1 = (y + 1) * fy;
                for (int sy = static_cast<int>(y0); sy < std::min(sh, static_cast<int>(std::ceil(y1))); ++sy) {
                    double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
                    for (int sx = static_cast<int>(x0); sx < std::min(sw, static_cast<int>(std::ceil(x1))); ++sx) {
                        double wx = std::min<double>(sx + 1, x1) - std::max<double>(sx, x0);
                        acc.Add(src[static_cast<size_t>(sy) * sw + sx], wx * wy);
                    }
                }
            } else {
                // Maps pixel centres to centres: from 2 pixels to 4, x = 1 gives sx = 0.25, or 75%
                // of pixel 0 and 25% of pixel 1.
                double sx = (x + 0.5) * fx - 0.5, sy = (y + 0.5) * fy - 0.5;
                int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
                double tx = sx - ix, ty = sy - iy;
                for (int j = 0; j < 2; ++j)
                    for (int i = 0; i < 2; ++i) {
                        int px = std::clamp(ix + i, 0, sw - 1), py = std::clamp(iy + j, 0, sh - 1);
                        double wgt = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
                        acc.Add(src[static_cast<size_t>(py) * sw + px], wgt);
                    }
            }
            out[static_cast<size_t>(y) * dw + x] = acc.Pixel();
        }
    }
}

void PixelOps::BlurAlpha(const uint32_t* src, int w, int h, int radius, int pad, std::vector<uint8_t>& out) {
    int pw = w + 2 * pad, ph = h + 2 * pad;
    out.assign(static_cast<size_t>(std::max(0, pw)) * std::max(0, ph), 0);
    if (!src || w <= 0 || h <= 0) return;
    std::vector<float> a(static_cast<size_t>(pw) * ph, 0.0f), b(a.size(), 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) a[static_cast<size_t>(y + pad) * pw + x + pad] = static_cast<float>(src[static_cast<size_t>(y) * w + x] >> 24);
    // A radius of 8 gives r = 4, a 9-pixel box. Three passes spread alpha up to 3r = 12 pixels, so
    // a smaller pad cuts off the edge of the blur.
    int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < ph; ++y) BoxLine(&a[static_cast<size_t>(y) * pw], &b[static_cast<size_t>(y) * pw], pw, 1, r);
        for (int x = 0; x < pw; ++x) BoxLine(&b[x], &a[x], ph, pw, r);
    }
    for (size_t i = 0; i < a.size(); ++i) out[i] = static_cast<uint8_t>(std::clamp(std::lround(a[i]), 0L, 255L));
}

} // namespace tn
