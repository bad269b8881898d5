/*
 * Checks that the vector versions of the sprite blend give exactly the bytes of the scalar one,
 * over random premultiplied images of many widths, tints and alphas. The scalar result serves as
 * the reference for each kind the processor supports and for Blend, which picks a kind itself. A
 * second test compares Blend with a value worked out by hand, so that a mistake shared by all
 * kinds would still show.
 */
#include "render/detail/SoftwareBlitter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace tn::test {
namespace {

using Kind = SoftwareBlitter::Kind;

// Premultiplied ARGB words with every kind of alpha the blitter treats apart: none, full, partial.
std::vector<uint32_t> RandomPremultiplied(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> out(n);
    for (uint32_t& p : out) {
        // A quarter of the pixels get alpha 0 and a quarter 255; an even draw from 0 to 255 would
        // give each of them only about once in 256 pixels.
        uint32_t pick = rng() % 4;
        uint32_t a = pick == 0 ? 0 : pick == 1 ? 255 : rng() % 256;
        auto c = [&] { return a == 0 ? 0u : rng() % (a + 1); };  // premultiplied: no channel above alpha
        p = (a << 24) | (c() << 16) | (c() << 8) | c();
    }
    return out;
}

TEST(SoftwareBlitterTest, EveryKindGivesTheBytesOfThePlainLoop) {
    struct Case { int w, h; uint8_t tint[4]; bool opaque; };
    // An SSE2 register holds 4 pixels and an AVX2 register 8, so the widths cover less than one
    // register (1, 3), whole multiples (8, 64) and a remainder (13 = 8 + 5).
    const Case cases[] = {
        {1, 1, {255, 255, 255, 255}, false},
        {3, 2, {255, 255, 255, 255}, false},
        {8, 3, {255, 255, 255, 255}, false},
        {13, 5, {255, 255, 255, 255}, false},
        {37, 4, {40, 200, 255, 255}, false},   // tinted colour
        {29, 6, {255, 255, 255, 128}, false},  // faded
        {64, 2, {10, 20, 30, 77}, false},
        {17, 3, {255, 255, 255, 255}, true},   // an opaque image copies
        {17, 3, {90, 255, 255, 200}, true},    // ... unless tinted
    };
    uint32_t seed = 7;
    for (const Case& c : cases) {
        // The two strides differ from the width and from each other (for width 13 they are 16 and
        // 18), so mixing them up shifts the rows and shows.
        const int srcStride = c.w + 3, dstStride = c.w + 5;
        std::vector<uint32_t> src = RandomPremultiplied(static_cast<size_t>(srcStride) * c.h, ++seed);
        // Keeps the promise that the opaque flag makes. Raising alpha to 255 leaves the pixels
        // validly premultiplied, since no channel can exceed it.
        if (c.opaque)
            for (uint32_t& p : src) p |= 0xFF000000u;
        const std::vector<uint32_t> background = RandomPremultiplied(static_cast<size_t>(dstStride) * c.h, ++seed);
        std::vector<uint32_t> expected = background;
        ASSERT_TRUE(SoftwareBlitter::BlendWith(Kind::Scalar, expected.data(), dstStride, src.data(), srcStride, c.w, c.h, c.tint, c.opaque));
        for (Kind kind : {Kind::Sse2, Kind::Avx2}) {
            // Running instructions the processor lacks would crash the test, so such a kind is
            // left out.
            if (!SoftwareBlitter::Supports(kind)) continue;
            std::vector<uint32_t> got = background;
            SoftwareBlitter::BlendWith(kind, got.data(), dstStride, src.data(), srcStride, c.w, c.h, c.tint, c.opaque);
            // Compares the whole buffer, so a write into the gap after a row fails too.
            EXPECT_EQ(got, expected) << "kind " << static_cast<int>(kind) << ", " << c.w << " x " << c.h;
        }
        std::vector<uint32_t> best = background;
        SoftwareBlitter::Blend(best.data(), dstStride, src.data(), srcStride, c.w, c.h, c.tint, c.opaque);
        EXPECT_EQ(best, expected) << "the kind chosen at run time, " << c.w << " x " << c.h;
    }
}

// Per channel the sum is source + below * (255 - 128) / 255: red and green 128 + 0 = 0x80, blue
// and alpha 128 + 127 = 0xFF.
TEST(SoftwareBlitterTest, BlendsOverWhatIsBelowAndLeavesTheStrideGapAlone) {
    // Half-transparent white (premultiplied 128) over opaque blue, twelve pixels wide so every kind
    // runs its wide step and its tail.
    const int w = 12, stride = 14;
    std::vector<uint32_t> src(static_cast<size_t>(w), 0x80808080u);
    std::vector<uint32_t> dst(static_cast<size_t>(stride), 0xFF0000FFu);
    const uint8_t white[4] = {255, 255, 255, 255};
    SoftwareBlitter::Blend(dst.data(), stride, src.data(), w, w, 1, white, false);
    for (int x = 0; x < w; ++x) EXPECT_EQ(dst[static_cast<size_t>(x)], 0xFF8080FFu) << x;  // 128 + 127 * 255 / 255
    EXPECT_EQ(dst[12], 0xFF0000FFu);
    EXPECT_EQ(dst[13], 0xFF0000FFu);
}

} // namespace
} // namespace tn::test
