/*
 * Implements a seedable generator with 256 bits of state and maps its raw 64-bit output to integer
 * and float ranges.
 */
#include "core/Random.h"

namespace tn {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
__extension__ typedef unsigned __int128 U128;
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
} // namespace

void Rng::Seed(uint64_t seed) {
    // SplitMix advances `seed` by reference, so the four words differ and cannot all be zero, a
    // state the generator would never leave.
    for (auto& s : _s) s = SplitMix(seed);
}

// xoshiro256**
uint64_t Rng::NextU64() {
    uint64_t result = Rotl(_s[1] * 5, 7) * 9;
    uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 45);
    return result;
}

int Rng::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened to 64 bits so that a range across all of int does not overflow.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Multiply-shift keeps the result unbiased enough for games and avoids the modulo.
    U128 m = static_cast<U128>(NextU64()) * span;
    // The high half scales the draw to the span: from 10 to 16 the span is 6, and a draw of 2^63
    // gives 10 + 3 = 13.
    return static_cast<int>(min + static_cast<int64_t>(m >> 64));
}

// Keeps the top 24 bits, which a float holds exactly; the largest, 16777215, divides to exactly 1.
float Rng::Value() { return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1); }

float Rng::Range(float min, float max) { return min + (max - min) * Value(); }

} // namespace tn
