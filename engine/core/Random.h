#pragma once
// Seedable pseudo-random numbers. Integer ranges exclude the upper bound; float ranges include it.
#include "core/EngineContext.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tn {

class Rng {
public:
    explicit Rng(uint64_t seed = 0x9E3779B97F4A7C15ULL) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t NextU64();
    // [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    // [min, max] inclusive.
    float Range(float min, float max);
    float Value();  // [0, 1]
    template <typename T> void Shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i) {
            std::size_t j = static_cast<std::size_t>(Range(0, static_cast<int>(i)));
            std::swap(v[i - 1], v[j]);
        }
    }

private:
    uint64_t _s[4];
};

// The process-wide generator, as game code uses it.
class Random {
public:
    static void InitState(uint64_t seed) { Ctx()._rng.Seed(seed); }
    static int Range(int min, int maxExclusive) { return Ctx()._rng.Range(min, maxExclusive); }
    static float Range(float min, float max) { return Ctx()._rng.Range(min, max); }
    static float value() { return Ctx()._rng.Value(); }
    template <typename T> static void Shuffle(std::vector<T>& v) { Ctx()._rng.Shuffle(v); }
    static Rng& generator() { return Ctx()._rng; }

private:
    struct ContextState {  // this class's part of the engine context
        Rng _rng{12345};
    };
    static ContextState& Ctx() { return EngineContext::Current().Get<ContextState>(); }
};

} // namespace tn
