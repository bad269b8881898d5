/*
 * Converts straight RGBA8 to premultiplied pixels and lays them over a surface. Blend picks a
 * route: an untinted opaque image is copied row by row, anything else is tinted if needed and then
 * blended as source plus destination times (255 - source alpha) / 255. With SSE2, groups of four
 * pixels go first and the scalar helpers finish the row; without it they do the whole row.
 */
#include "render/SoftwareBlitter.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tn {

namespace {

// Rounded division by 255 without a divide, for products up to 255 * 255: 128 * 128 = 16384 gives
// 64.
inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline uint32_t Scale(uint32_t p, const uint8_t f[4]) {
    return Div255((p & 0xFF) * f[0]) | (Div255(((p >> 8) & 0xFF) * f[1]) << 8) | (Div255(((p >> 16) & 0xFF) * f[2]) << 16) |
           (Div255((p >> 24) * f[3]) << 24);
}

inline uint32_t Over(uint32_t s, uint32_t d) {
    uint32_t inv = 255 - (s >> 24);
    if (inv == 255) return d;
    if (inv == 0) return s;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // A tint that lowers only alpha leaves colour above alpha, so the sum can pass 255: 200
        // with alpha 100 over 255 gives 200 + 155, hence the clamp.
        uint32_t c = ((s >> shift) & 0xFF) + Div255(((d >> shift) & 0xFF) * inv);
        out |= (c > 255 ? 255 : c) << shift;
    }
    return out;
}

#if defined(__SSE2__)
// The largest product, 65025, reaches 65407 with both additions, so it still fits an unsigned
// 16-bit lane.
inline __m128i Div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

inline __m128i ScaleBytes(__m128i v, __m128i factorsLo) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), factorsLo));
    __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), factorsLo));
    return _mm_packus_epi16(lo, hi);
}
#endif

} // namespace

void SoftwareBlitter::Premultiply(const uint32_t* rgba, size_t count, std::vector<uint32_t>& out) {
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t p = rgba[i];
        uint32_t a = p >> 24, r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
        if (a != 255) { r = Div255(r * a); g = Div255(g * a); b = Div255(b * a); }
        // Red and blue change places: red is the low byte on input, blue on output, which is why
        // tint starts with B.
        out[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

void SoftwareBlitter::Blend(uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int w, int h,
                            const uint8_t tint[4], bool opaque) {
    if (w <= 0 || h <= 0) return;
    const bool tinted = tint[0] != 255 || tint[1] != 255 || tint[2] != 255 || tint[3] != 255;
    if (opaque && !tinted) {
        // Strides count pixels, while memcpy needs bytes, hence w * 4.
        for (int y = 0; y < h; ++y) std::memcpy(dst + static_cast<size_t>(y) * dstStride, src + static_cast<size_t>(y) * srcStride, w * 4u);
        return;
    }
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi32(-1);
    const __m128i factors = _mm_setr_epi16(tint[0], tint[1], tint[2], tint[3], tint[0], tint[1], tint[2], tint[3]);
#endif
    for (int y = 0; y < h; ++y) {
        uint32_t* d = dst + static_cast<size_t>(y) * dstStride;
        const uint32_t* s = src + static_cast<size_t>(y) * srcStride;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= w; x += 4) {
            __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            if (tinted) sv = ScaleBytes(sv, factors);
            __m128i a = _mm_srli_epi32(sv, 24);
            int transparent = _mm_movemask_epi8(_mm_cmpeq_epi32(a, zero));
            // All 16 mask bits set means four alphas of 0, so the destination is neither read nor
            // written.
            if (transparent == 0xFFFF) continue;
            __m128i* dp = reinterpret_cast<__m128i*>(d + x);
            int solid = _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255)));
            if (solid == 0xFFFF) {
                _mm_storeu_si128(dp, sv);
                continue;
            }
            __m128i dv = _mm_loadu_si128(dp);
            // Copies alpha into all four bytes of its pixel, then flips the bits to get 255 -
            // alpha: 0x40 becomes 0xBF.
            __m128i ab = _mm_or_si128(a, _mm_slli_epi32(a, 8));
            ab = _mm_or_si128(ab, _mm_slli_epi32(ab, 16));
            __m128i inv = _mm_xor_si128(ab, ones);
            __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(inv, zero)));
            __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(inv, zero)));
            // The saturating add does what the clamp in Over does.
            _mm_storeu_si128(dp, _mm_adds_epu8(sv, _mm_packus_epi16(lo, hi)));
        }
#endif
        for (; x < w; ++x) {
            uint32_t sp = tinted ? Scale(s[x], tint) : s[x];
            d[x] = Over(sp, d[x]);
        }
    }
}

} // namespace tn
