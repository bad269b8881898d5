/*
 * Makes textures from a sprite's pixels on the CPU and caches them in a map held by the current
 * engine context. Shadow and Dissolve take the same path: Find looks up the sprite, size and kind,
 * and on a miss the pixels are fetched, changed, uploaded and kept with Store. The dissolve
 * compares each pixel with a noise table built once on first use. Entries are dropped when the
 * render device's generation has moved on, or when the map is full and they were used longest ago.
 */
#include "render/SpriteEffects.h"

#include "core/EngineContext.h"
#include "render/PixelOps.h"
#include "render/RenderDevice.h"
#include "render/detail/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>

namespace tn {

namespace {

constexpr int kNoiseSize = 256;
constexpr float kEdgeBand = 0.08f;                 // noise units above the threshold that glow
constexpr Color kEdgeColor{1.0f, 0.88f, 0.42f, 1}; // warm white-yellow
constexpr size_t kMaxEntries = 384;

// Unsigned overflow wraps by definition, so the same cell and seed give the same value on each
// run.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// The double modulo also folds negative cells into the period: with period 5, -1 becomes 4, so the
// left edge meets the right one. Keeping 24 bits makes the float exact and always below 1.
float Lattice(int x, int y, int period, uint32_t seed) {
    uint32_t ix = static_cast<uint32_t>(((x % period) + period) % period);
    uint32_t iy = static_cast<uint32_t>(((y % period) + period) % period);
    return (Hash(ix, iy, seed) & 0xFFFFFF) / 16777216.0f;
}

// Value noise with `period` cells across the tile, so it wraps at u, v = 1.
float ValueNoise(float u, float v, int period, uint32_t seed) {
    float x = u * period, y = v * period;
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float tx = x - ix, ty = y - iy;
    // Smoothstep: the slope is zero at both ends of a cell, so no creases show along the cell
    // borders.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = Lattice(ix, iy, period, seed), b = Lattice(ix + 1, iy, period, seed);
    float c = Lattice(ix, iy + 1, period, seed), d = Lattice(ix + 1, iy + 1, period, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

// Three octaves, then replaced by their rank so the values spread evenly over [0, 1): a threshold of
// t hides about t of the pixels, and the dissolve advances at an even pace.
const std::vector<float>& NoiseTable() {
    static const std::vector<float> table = [] {
        const size_t n = static_cast<size_t>(kNoiseSize) * kNoiseSize;
        std::vector<float> raw(n);
        for (int y = 0; y < kNoiseSize; ++y)
            for (int x = 0; x < kNoiseSize; ++x) {
                float u = (x + 0.5f) / kNoiseSize, v = (y + 0.5f) / kNoiseSize;
                // The weights add up to 1. Each period is a whole number of cells, which is what
                // lets every octave wrap at the tile edge.
                raw[static_cast<size_t>(y) * kNoiseSize + x] =
                    0.55f * ValueNoise(u, v, 5, 11) + 0.30f * ValueNoise(u, v, 11, 23) + 0.15f * ValueNoise(u, v, 23, 37);
            }
        std::vector<uint32_t> idx(n);
        std::iota(idx.begin(), idx.end(), 0u);
        // The stable sort keeps equal values in index order, so the table comes out the same on
        // every run.
        std::stable_sort(idx.begin(), idx.end(), [&](uint32_t a, uint32_t b) { return raw[a] < raw[b]; });
        std::vector<float> ranked(n);
        // With 65536 entries the lowest value becomes 0 and the highest 65535/65536, just under 1.
        for (size_t i = 0; i < n; ++i) ranked[idx[i]] = static_cast<float>(i) / static_cast<float>(n);
        return ranked;
    }();
    return table;
}

struct Entry {
    TextureRef texture;
    int pad = 0;
    uint64_t lastUsed = 0;
};
// (sprite, width, height, kind: -1 shadow, else the dissolve step)
using Key = std::tuple<uint64_t, int, int, int>;

struct EntriesState {
    std::map<Key, Entry> entries;
};
std::map<Key, Entry>& Entries() { return EngineContext::Current().Get<EntriesState>().entries; }
// One counter serves all contexts. It only rises, so within any one map a larger value still means
// a later use.
uint64_t g_use = 0;

// A texture from an earlier device generation is erased and reported as a miss, so the caller
// builds it again. A hit also renews the entry's place in the eviction order.
Entry* Find(const Key& key) {
    auto& m = Entries();
    auto it = m.find(key);
    if (it == m.end()) return nullptr;
    if (it->second.texture && it->second.texture->generation != RenderDevice::generation()) {
        m.erase(it);
        return nullptr;
    }
    it->second.lastUsed = ++g_use;
    return &it->second;
}

// At the cap, a linear scan evicts the least recently used entry before the new one goes in. Map
// nodes do not move, so the returned reference holds until that entry itself is erased.
Entry& Store(const Key& key, TextureRef tex, int pad) {
    auto& m = Entries();
    if (m.size() >= kMaxEntries) {
        auto oldest = m.begin();
        for (auto it = m.begin(); it != m.end(); ++it)
            if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
        m.erase(oldest);
    }
    return m[key] = Entry{std::move(tex), pad, ++g_use};
}

uint8_t Channel(uint32_t p, int shift) { return static_cast<uint8_t>((p >> shift) & 0xFF); }

} // namespace

float SpriteEffects::Noise(float u, float v) {
    const auto& t = NoiseTable();
    // The half-texel shift puts table values at texel centres. At u = 0, x is -0.5, so the result
    // blends columns 255 and 0 equally and the field wraps without a seam.
    float x = (u - std::floor(u)) * kNoiseSize - 0.5f, y = (v - std::floor(v)) * kNoiseSize - 0.5f;
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float tx = x - ix, ty = y - iy;
    auto at = [&](int px, int py) {
        px = ((px % kNoiseSize) + kNoiseSize) % kNoiseSize;
        py = ((py % kNoiseSize) + kNoiseSize) % kNoiseSize;
        return t[static_cast<size_t>(py) * kNoiseSize + px];
    };
    float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
    float value = (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
    // Stays below 1 even after rounding, so a threshold of 1 removes every pixel.
    return std::min(value, 0.99999f);
}

void SpriteEffects::ApplyDissolve(std::vector<uint32_t>& rgba, int w, int h, float threshold) {
    if (threshold <= 0.0f || w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h) return;
    for (int y = 0; y < h; ++y) {
        // Noise is sampled by relative position, so the pattern stretches with the sprite and
        // looks alike at each drawn size.
        float v = (y + 0.5f) / h;
        for (int x = 0; x < w; ++x) {
            uint32_t& p = rgba[static_cast<size_t>(y) * w + x];
            if ((p >> 24) == 0) continue;
            float n = Noise((x + 0.5f) / w, v);
            if (n < threshold) {
                p = 0;
                continue;
            }
            // The glow falls from 1 at the cut to 0 at 0.08 above it: threshold 0.5 and noise 0.52
            // give 0.75, which the square root lifts to about 0.87.
            float k = 1.0f - (n - threshold) / kEdgeBand;
            if (k <= 0.0f) continue;
            // Brightest right at the cut, fading into the sprite's own colour.
            k = std::sqrt(k);
            auto mix = [&](int shift, float target) {
                float c = Channel(p, shift) / 255.0f;
                return static_cast<uint32_t>(std::lround((c + (target - c) * k) * 255.0f)) << shift;
            };
            // Alpha is kept, so soft sprite edges stay soft under the glow.
            p = mix(0, kEdgeColor.r) | mix(8, kEdgeColor.g) | mix(16, kEdgeColor.b) | (p & 0xFF000000u);
        }
    }
}

TextureRef SpriteEffects::Dissolve(const Sprite& sprite, int w, int h, float threshold) {
    if (w <= 0 || h <= 0) return nullptr;
    // Rounding to steps lets an animated threshold reuse textures: 0.3 becomes step 19, cut at
    // 19/64. Below half a step the plain sprite is returned, and from 63.5 steps up nothing is
    // left to draw.
    int step = static_cast<int>(std::lround(Mathf::Clamp01(threshold) * kDissolveSteps));
    if (step <= 0) return sprite.TextureForSize(w, h);
    if (step >= kDissolveSteps) return nullptr;
    if (!Graphics::IsAvailable()) return Graphics::CreateTexture(nullptr, w, h);
    Key key{sprite.cacheId(), w, h, step};
    if (Entry* e = Find(key)) return e->texture;
    std::vector<uint32_t> px;
    // A failure is not cached, so the next call tries again.
    if (!sprite.PixelsForSize(w, h, px)) return nullptr;
    ApplyDissolve(px, w, h, static_cast<float>(step) / kDissolveSteps);
    return Store(key, Graphics::CreateTexture(px.data(), w, h), 0).texture;
}

TextureRef SpriteEffects::Shadow(const Sprite& sprite, int w, int h, int& pad) {
    pad = 0;
    if (w <= 0 || h <= 0) return nullptr;
    // Six percent of the shorter side, at least 2. A 100 x 200 sprite gets radius 6 and pad 12,
    // hence a 124 x 224 texture.
    int radius = std::max(2, static_cast<int>(std::lround(std::min(w, h) * 0.06f)));
    // Kind -1 cannot clash with a dissolve, whose cached steps run from 1 to 63.
    Key key{sprite.cacheId(), w, h, -1};
    if (Entry* e = Find(key)) {
        pad = e->pad;
        return e->texture;
    }
    int p = radius * 2;
    if (!Graphics::IsAvailable()) {
        pad = p;
        return Graphics::CreateTexture(nullptr, w + 2 * p, h + 2 * p);
    }
    std::vector<uint32_t> px;
    if (!sprite.PixelsForSize(w, h, px)) return nullptr;
    std::vector<uint8_t> alpha;
    PixelOps::BlurAlpha(px.data(), w, h, radius, p, alpha);
    std::vector<uint32_t> out(alpha.size());
    for (size_t i = 0; i < alpha.size(); ++i) out[i] = static_cast<uint32_t>(alpha[i] * 0.45f) << 24;  // black
    pad = p;
    return Store(key, Graphics::CreateTexture(out.data(), w + 2 * p, h + 2 * p), p).texture;
}

// Empties the current context's map only; the noise table stays.
void SpriteEffects::ClearCache() { Entries().clear(); }

} // namespace tn
