#pragma once
// Small deterministic generator (SplitMix64): the same seed gives the same numbers on every
// platform and library, which std distributions do not promise.
#include <cstdint>

class Prng {
public:
    explicit Prng(uint64_t seed = 0) : _state(seed) {}

    // Mixes several numbers into one seed, so each stage gets its own independent stream.
    static uint64_t Mix(uint64_t a, uint64_t b) {
        Prng p(a ^ (b * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull));
        p.Next();
        return p.Next();
    }

    uint64_t Next() {
        uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, n); 0 when n <= 0.
    int Below(int n) {
        if (n <= 0) return 0;
        return static_cast<int>(Next() % static_cast<uint64_t>(n));
    }

    // Uniform in [lo, hi] (inclusive).
    int Range(int lo, int hi) { return hi <= lo ? lo : lo + Below(hi - lo + 1); }

    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

    bool Chance(double p) { return Unit() < p; }

private:
    uint64_t _state;
};
