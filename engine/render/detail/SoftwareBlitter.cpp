/*
 * Blends rectangles of premultiplied ARGB8888 pixels over a destination, in plain C++ or with SSE2
 * or AVX2 instructions, depending on what the processor reports. Blend and BlendWith both go
 * through Run, which drops empty rectangles, copies opaque untinted rows and hands the rest to one
 * blend function. That function scales the source by the tint, then adds the destination weighted
 * by 255 minus the source alpha. The vector versions leave the end of a row to the scalar code, so
 * a change to rounding in one must be made in all. Strides count pixels, not bytes.
 */
#include "render/detail/SoftwareBlitter.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#define TN_BLIT_X86 1
#include <immintrin.h>
#endif

namespace tn {

namespace {

// Rounds x / 255 to the nearest integer without dividing, for products of two bytes (0..65025).
// For 128 * 255 = 32640, adding 128 gives 32768, adding 32768 >> 8 gives 32896, and the last shift
// gives 128.
inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// f[0] scales the lowest byte, which is blue in an ARGB8888 word; this is why the tint is ordered
// B, G, R, A.
inline uint32_t Scale(uint32_t p, const uint8_t f[4]) {
    return Div255((p & 0xFF) * f[0]) | (Div255(((p >> 8) & 0xFF) * f[1]) << 8) | (Div255(((p >> 16) & 0xFF) * f[2]) << 16) |
           (Div255((p >> 24) * f[3]) << 24);
}

// Computes s + d * (255 - alpha) / 255 for all four channels, alpha included. With s = 0x80800000
// over d = 0xFF0000FF, inv is 127: red stays 128, blue becomes 127 and alpha 128 + 127 = 255.
inline uint32_t Over(uint32_t s, uint32_t d) {
    uint32_t inv = 255 - (s >> 24);
    if (inv == 255) return d;
    if (inv == 0) return s;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t c = ((s >> shift) & 0xFF) + Div255(((d >> shift) & 0xFF) * inv);
        // The sum passes 255 only when a colour exceeds its own alpha, which a tint can cause.
        // Without the clamp the extra bit would land in the next channel.
        out |= (c > 255 ? 255 : c) << shift;
    }
    return out;
}

bool IsTinted(const uint8_t tint[4]) { return tint[0] != 255 || tint[1] != 255 || tint[2] != 255 || tint[3] != 255; }

// The tail of a row (and whole rows without SIMD).
inline void BlendPixels(uint32_t* d, const uint32_t* s, int from, int w, const uint8_t tint[4], bool tinted) {
    for (int x = from; x < w; ++x) {
        uint32_t sp = tinted ? Scale(s[x], tint) : s[x];
        d[x] = Over(sp, d[x]);
    }
}

void BlendScalar(uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int w, int h, const uint8_t tint[4]) {
    const bool tinted = IsTinted(tint);
    for (int y = 0; y < h; ++y)
        BlendPixels(dst + static_cast<size_t>(y) * dstStride, src + static_cast<size_t>(y) * srcStride, 0, w, tint, tinted);
}

#if TN_BLIT_X86
// Div255 on eight unsigned 16-bit lanes. The largest byte product, 65025, grows to 65407 on the
// way, so it still fits its lane.
inline __m128i Div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Bytes are widened to 16 bits to hold the products. Each half then carries two pixels, so factors
// must hold the four tint values twice.
inline __m128i ScaleBytes(__m128i v, __m128i factors) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), factors));
    __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), factors));
    return _mm_packus_epi16(lo, hi);
}

void BlendSse2(uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int w, int h, const uint8_t tint[4]) {
    const bool tinted = IsTinted(tint);
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi32(-1);
    const __m128i full = _mm_set1_epi32(255);
    const __m128i factors = _mm_setr_epi16(tint[0], tint[1], tint[2], tint[3], tint[0], tint[1], tint[2], tint[3]);
    for (int y = 0; y < h; ++y) {
        uint32_t* d = dst + static_cast<size_t>(y) * dstStride;
        const uint32_t* s = src + static_cast<size_t>(y) * srcStride;
        int x = 0;
        for (; x + 4 <= w; x += 4) {
            __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            if (tinted) sv = ScaleBytes(sv, factors);
            __m128i a = _mm_srli_epi32(sv, 24);
            // Four transparent pixels leave the destination as it is, so it is not even loaded.
            // The mask has one bit per byte, hence 0xFFFF for 16 equal bytes.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
            __m128i* dp = reinterpret_cast<__m128i*>(d + x);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, full)) == 0xFFFF) {
                _mm_storeu_si128(dp, sv);
                continue;
            }
            __m128i dv = _mm_loadu_si128(dp);
            // Spreads each alpha over the four bytes of its pixel: 0x00000080 becomes 0x00008080,
            // then 0x80808080. The XOR with all ones turns that into 255 - alpha per byte, here
            // 0x7F7F7F7F.
            __m128i ab = _mm_or_si128(a, _mm_slli_epi32(a, 8));
            ab = _mm_or_si128(ab, _mm_slli_epi32(ab, 16));
            __m128i inv = _mm_xor_si128(ab, ones);
            __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(inv, zero)));
            __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(inv, zero)));
            // The saturating add plays the part of the clamp in Over.
            _mm_storeu_si128(dp, _mm_adds_epu8(sv, _mm_packus_epi16(lo, hi)));
        }
        // x now stands at the first pixel not yet handled: for w = 10 the loop did eight and two
        // remain.
        BlendPixels(d, s, x, w, tint, tinted);
    }
}

// The SSE2 steps on eight pixels; unpack and pack work within each 128-bit half, so pixel order holds.
__attribute__((target("avx2"))) inline __m256i Div255x16(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

// The target attribute enables AVX2 for this function alone, so the rest can run on processors
// without it. Call it only after Supports(Kind::Avx2) has returned true; elsewhere its
// instructions are illegal.
__attribute__((target("avx2"))) void BlendAvx2(uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int w,
                                               int h, const uint8_t tint[4]) {
    const bool tinted = IsTinted(tint);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ones = _mm256_set1_epi32(-1);
    const __m256i full = _mm256_set1_epi32(255);
    const __m256i factors = _mm256_setr_epi16(tint[0], tint[1], tint[2], tint[3], tint[0], tint[1], tint[2], tint[3], tint[0],
                                              tint[1], tint[2], tint[3], tint[0], tint[1], tint[2], tint[3]);
    for (int y = 0; y < h; ++y) {
        uint32_t* d = dst + static_cast<size_t>(y) * dstStride;
        const uint32_t* s = src + static_cast<size_t>(y) * srcStride;
        int x = 0;
        for (; x + 8 <= w; x += 8) {
            __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
            if (tinted) {
                __m256i lo = Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sv, zero), factors));
                __m256i hi = Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sv, zero), factors));
                sv = _mm256_packus_epi16(lo, hi);
            }
            __m256i a = _mm256_srli_epi32(sv, 24);
            // The mask has 32 bits here, one per byte, so all set reads as the int -1.
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero)) == -1) continue;
            __m256i* dp = reinterpret_cast<__m256i*>(d + x);
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, full)) == -1) {
                _mm256_storeu_si256(dp, sv);
                continue;
            }
            __m256i dv = _mm256_loadu_si256(dp);
            __m256i ab = _mm256_or_si256(a, _mm256_slli_epi32(a, 8));
            ab = _mm256_or_si256(ab, _mm256_slli_epi32(ab, 16));
            __m256i inv = _mm256_xor_si256(ab, ones);
            __m256i lo = Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, zero), _mm256_unpacklo_epi8(inv, zero)));
            __m256i hi = Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, zero), _mm256_unpackhi_epi8(inv, zero)));
            _mm256_storeu_si256(dp, _mm256_adds_epu8(sv, _mm256_packus_epi16(lo, hi)));
        }
        BlendPixels(d, s, x, w, tint, tinted);
    }
}
#endif

using BlendFn = void (*)(uint32_t*, int, const uint32_t*, int, int, int, const uint8_t*);

// Does not ask the processor: callers must pass a kind that Supports accepts. Without x86 code
// every kind ends at BlendScalar.
BlendFn FunctionFor(SoftwareBlitter::Kind kind) {
    switch (kind) {
#if TN_BLIT_X86
    case SoftwareBlitter::Kind::Avx2: return BlendAvx2;
    case SoftwareBlitter::Kind::Sse2: return BlendSse2;
#endif
    default: return BlendScalar;
    }
}

} // namespace

bool SoftwareBlitter::Supports(Kind kind) {
#if TN_BLIT_X86
    if (kind == Kind::Avx2) return __builtin_cpu_supports("avx2");
    if (kind == Kind::Sse2) return __builtin_cpu_supports("sse2");
#else
    if (kind != Kind::Scalar) return false;
#endif
    return true;
}

SoftwareBlitter::Kind SoftwareBlitter::Best() {
    static const Kind best = Supports(Kind::Avx2) ? Kind::Avx2 : Supports(Kind::Sse2) ? Kind::Sse2 : Kind::Scalar;
    return best;
}

// Red and blue change places as well: the input word has red in its low byte (little-endian), the
// output has blue there. R, G, B = 200, 100, 50 with alpha 128 become 100, 50, 25, stored as
// 0x80643219.
void SoftwareBlitter::Premultiply(const uint32_t* rgba, size_t count, std::vector<uint32_t>& out) {
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t p = rgba[i];
        uint32_t a = p >> 24, r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
        if (a != 255) { r = Div255(r * a); g = Div255(g * a); b = Div255(b * a); }
        out[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

namespace {
void Run(BlendFn fn, uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int w, int h, const uint8_t tint[4],
         bool opaque) {
    // Also keeps a negative width away from w * 4u below, where it would turn into a huge byte
    // count.
    if (w <= 0 || h <= 0) return;
    // With alpha 255 everywhere, blending would return the source anyway. A tint rules the copy
    // out, since it changes the pixels and may lower their alpha.
    if (opaque && !IsTinted(tint)) {
        for (int y = 0; y < h; ++y) std::memcpy(dst + static_cast<size_t>(y) * dstStride, src + static_cast<size_t>(y) * srcStride, w * 4u);
        return;
    }
    fn(dst, dstStride, src, srcStride, w, h, tint);
}
} // namespace

bool SoftwareBlitter::BlendWith(Kind kind, uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int w, int h,
                                const uint8_t tint[4], bool opaque) {
    if (!Supports(kind)) return false;
    Run(FunctionFor(kind), dst, dstStride, src, srcStride, w, h, tint, opaque);
    return true;
}

void SoftwareBlitter::Blend(uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int w, int h,
                            const uint8_t tint[4], bool opaque) {
    // Looked up on the first call and kept for the rest of the process, so later calls skip the
    // processor check.
    static const BlendFn best = FunctionFor(Best());
    Run(best, dst, dstStride, src, srcStride, w, h, tint, opaque);
}

} // namespace tn
