/*
 * Loads sprites from files or raw pixels and serves them as textures or pixels at the size they
 * are drawn. Load and FromPixels build an Impl holding the native image; TextureForSize looks for
 * a live texture and, failing that, goes through Pixels and Rasterise to make one. Each Impl keeps
 * two small caches keyed by size that drop the least recently used entry. Textures depend on the
 * backend's generation; pixel sets do not, so they can refill a reopened backend.
 */
#include "render/Sprite.h"

#include "core/EngineContext.h"
#include "core/Log.h"
#include "core/Time.h"
#include "render/PixelOps.h"
#include "render/RenderDevice.h"
#include "render/detail/SdlSurfaces.h"
#include "resources/Resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <iterator>
#include <set>

namespace tn {

namespace {
constexpr int kMaxTextureSide = 4096;
constexpr size_t kMaxTexturesPerSprite = 12;
constexpr size_t kMaxPixelSetsPerSprite = 4;
uint64_t g_serial = 0;

struct SpriteCacheState {  // this file's part of the engine context
    std::map<std::string, SpriteRef> cache;
    std::set<std::string> missing;
};
std::map<std::string, SpriteRef>& Cache() { return EngineContext::Current().Get<SpriteCacheState>().cache; }
std::set<std::string>& Missing() { return EngineContext::Current().Get<SpriteCacheState>().missing; }

template <typename Map> void EvictOldest(Map& map, size_t keep) {
    while (map.size() > keep) {
        auto oldest = map.begin();
        for (auto it = map.begin(); it != map.end(); ++it)
            if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
        map.erase(oldest);
    }
}

int RoundUpToStep(int v) {
    // Steps of about 1/8 of the size: an animated scale re-rasterises a handful of times, not every frame.
    int step = 4;
    while (step * 8 < v) step *= 2;
    // 100 gives step 16 and becomes 112. Sides up to 4096 never round past 4096, so the result
    // stays within kMaxTextureSide.
    return (v + step - 1) / step * step;
}

// Decodes at the file's own size when w or h is 0. outW and outH report the real size, which can
// differ from the one asked for. The stream only borrows data, and the SVG loaders leave it open,
// so it is closed here.
bool DecodeSvg(const std::string& data, int w, int h, std::vector<uint32_t>& out, int& outW, int& outH) {
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    SDL_Surface* s = (w > 0 && h > 0) ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    if (!s) return false;
    bool ok = SdlSurfaces::ToRgba(s, out);
    outW = s->w;
    outH = s->h;
    SDL_FreeSurface(s);
    return ok;
}
} // namespace

struct Sprite::Impl {
    uint64_t serial = 0;
    bool svg = false;
    // Kept as text so that a new size is rasterised from the vector data, not from an earlier
    // raster.
    std::string svgData;
    std::vector<uint32_t> pixels;  // native pixels (PNG or made in code)
    int width = 0, height = 0;

    struct TextureEntry { TextureRef texture; uint32_t generation = 0; int64_t lastUsed = 0; };
    struct PixelEntry { std::vector<uint32_t> pixels; int64_t lastUsed = 0; };
    std::map<std::pair<int, int>, TextureEntry> textures;
    std::map<std::pair<int, int>, PixelEntry> pixelSets;
    int64_t lastMissFrame = -100;
    int missStreak = 0;
    std::pair<int, int> lastMissSize{0, 0};
    int64_t lastMissSizeFrame = -100;
    // A clock that ticks on each use and orders the entries of both maps for eviction.
    int64_t useCounter = 0;

    bool Rasterise(int w, int h, std::vector<uint32_t>& out) {
        if (svg) {
            std::vector<uint32_t> raw;
            int rw = 0, rh = 0;
            // The rasteriser keeps the view box's shape and fits inside the size asked for; for another
            // shape rasterise large enough to cover it and scale the long side down (sharper than up).
            int qw = w, qh = h;
            if (width > 0 && height > 0) {
                // The larger ratio covers the target: a 100 x 50 image asked for at 100 x 100 gets
                // scale 2, is rasterised at 200 x 100 and then squeezed to 100 wide. A difference
                // of one pixel is taken as rounding and keeps the size asked for.
                float scale = std::max(static_cast<float>(w) / width, static_cast<float>(h) / height);
                int cw = std::max(1, static_cast<int>(std::lround(width * scale)));
                int ch = std::max(1, static_cast<int>(std::lround(height * scale)));
                if (std::abs(cw - w) > 1 || std::abs(ch - h) > 1) { qw = cw; qh = ch; }
            }
            if (!DecodeSvg(svgData, qw, qh, raw, rw, rh)) return false;
            if (rw == w && rh == h)
                out = std::move(raw);
            else
                PixelOps::Resample(raw.data(), rw, rh, w, h, out);
            return true;
        }
        PixelOps::Resample(pixels.data(), width, height, w, h, out);
        return true;
    }

    // Returns the cached pixels for a size, making them on a miss; null if rasterising fails, and
    // then nothing is stored. The pointer belongs to the map, so a later call can evict it: use or
    // copy it at once.
    const std::vector<uint32_t>* Pixels(int w, int h) {
        auto key = std::make_pair(w, h);
        auto it = pixelSets.find(key);
        if (it == pixelSets.end()) {
            PixelEntry e;
            if (!Rasterise(w, h, e.pixels)) return nullptr;
            it = pixelSets.emplace(key, std::move(e)).first;
        }
        it->second.lastUsed = ++useCounter;
        const std::vector<uint32_t>* result = &it->second.pixels;
        if (pixelSets.size() > kMaxPixelSetsPerSprite) {
            // The entry in use is taken out before evicting, so it cannot be the one dropped; the
            // rest shrink to 3 and it goes back as the fourth.
            std::vector<uint32_t> keep = std::move(it->second.pixels);
            pixelSets.erase(it);
            EvictOldest(pixelSets, kMaxPixelSetsPerSprite - 1);
            it = pixelSets.emplace(key, PixelEntry{std::move(keep), useCounter}).first;
            result = &it->second.pixels;
        }
        return result;
    }
};

Sprite::Sprite(std::string name, Vector2 size, std::shared_ptr<Impl> impl)
    : _name(std::move(name)), _size(size), _impl(std::move(impl)) {}

uint64_t Sprite::cacheId() const { return _impl ? _impl->serial : 0; }

std::shared_ptr<Sprite> Sprite::Load(const std::string& resourcePath) {
    auto& cache = Cache();
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    if (Missing().count(resourcePath)) return nullptr;

    auto fail = [&](const std::string& why) -> std::shared_ptr<Sprite> {
        // Remembering the path means one warning and no further disk reads until ClearCache.
        Missing().insert(resourcePath);
        Log::Warning("sprite '{}': {}", resourcePath, why);
        return nullptr;
    };
    std::string file = Resources::ResolveFile(resourcePath, {".svg", ".png"});
    if (file.empty()) return fail("no .svg or .png file under the assets root");
    std::ifstream in(file, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.empty()) return fail("empty file " + file);

    auto impl = std::make_shared<Impl>();
    impl->serial = ++g_serial;
    bool looksSvg = file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0;
    if (looksSvg) {
        impl->svg = true;
        impl->svgData = std::move(data);
        Impl::PixelEntry native;
        if (!DecodeSvg(impl->svgData, 0, 0, native.pixels, impl->width, impl->height) || impl->width <= 0)
            return fail("SVG does not decode: " + std::string(IMG_GetError()));
        // Its lastUsed of 0 makes this the first set to be dropped if nobody asks for the native
        // size.
        impl->pixelSets.emplace(std::make_pair(impl->width, impl->height), std::move(native));
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
        SDL_Surface* s = IMG_Load_RW(rw, 1);
        if (!s) return fail("image does not decode: " + std::string(IMG_GetError()));
        bool ok = SdlSurfaces::ToRgba(s, impl->pixels);
        impl->width = s->w;
        impl->height = s->h;
        SDL_FreeSurface(s);
        if (!ok) return fail("unsupported pixel format");
    }
    Vector2 size(static_cast<float>(impl->width), static_cast<float>(impl->height));
    auto sprite = std::make_shared<Sprite>(resourcePath, size, std::move(impl));
    cache.emplace(resourcePath, sprite);
    return sprite;
}

// Copies the pixels, so the caller may free its buffer. Nothing goes into the cache: two calls
// with one name give two sprites with different ids.
std::shared_ptr<Sprite> Sprite::FromPixels(const std::string& name, const uint32_t* rgba, int w, int h) {
    if (!rgba || w <= 0 || h <= 0) {
        Log::Warning("sprite '{}': no pixels ({}x{})", name, w, h);
        return nullptr;
    }
    auto impl = std::make_shared<Impl>();
    impl->serial = ++g_serial;
    impl->pixels.assign(rgba, rgba + static_cast<size_t>(w) * h);
    impl->width = w;
    impl->height = h;
    return std::make_shared<Sprite>(name, Vector2(static_cast<float>(w), static_cast<float>(h)), std::move(impl));
}

// Sprites held elsewhere stay valid; the next Load of a path reads the file again and returns a
// new sprite with a new id.
void Sprite::ClearCache() {
    Cache().clear();
    Missing().clear();
}

TextureRef Sprite::TextureForSize(int w, int h) const {
    if (!_impl || w <= 0 || h <= 0) return nullptr;
    Impl& im = *_impl;
    w = std::min(w, kMaxTextureSide);
    h = std::min(h, kMaxTextureSide);
    // Without a renderer nothing is drawn: a size-only texture keeps layout code working.
    if (!Graphics::IsAvailable()) return Graphics::CreateTexture(nullptr, w, h);

    // A texture from an older generation counts as missing and is replaced under the same key when
    // that size is made again.
    auto live = [&](std::map<std::pair<int, int>, Impl::TextureEntry>::iterator it) {
        return it != im.textures.end() && it->second.texture && it->second.generation == RenderDevice::generation();
    };
    auto exact = im.textures.find({w, h});
    if (live(exact)) {
        exact->second.lastUsed = ++im.useCounter;
        return exact->second.texture;
    }
    // A size that changes every frame (a scale animation) is served from coarser steps; a size that
    // settles gets its exact raster again once the streak ends.
    int64_t frame = Time::frameCount();
    if (frame != im.lastMissFrame) {
        // Counts misses in nearby frames; several in one frame count once. When new sizes miss at
        // frames 10, 11 and 12 after a pause, the third reaches 3, so 100 x 60 is served as 112 x
        // 64. If frame 13 asks for 100 x 60 again, settled is true and the exact size is made.
        im.missStreak = frame - im.lastMissFrame <= 2 ? im.missStreak + 1 : 1;
        im.lastMissFrame = frame;
    }
    bool settled = im.lastMissSize == std::make_pair(w, h) && im.lastMissSizeFrame == frame - 1;
    im.lastMissSize = {w, h};
    im.lastMissSizeFrame = frame;
    std::pair<int, int> key{w, h};
    if (im.missStreak >= 3 && !settled) key = {RoundUpToStep(w), RoundUpToStep(h)};
    auto it = im.textures.find(key);
    if (live(it)) {
        it->second.lastUsed = ++im.useCounter;
        return it->second.texture;
    }
    const std::vector<uint32_t>* px = im.Pixels(key.first, key.second);
    if (!px) {
        Log::Warning("sprite '{}' does not rasterise at {}x{}", _name, key.first, key.second);
        return nullptr;
    }
    Impl::TextureEntry entry{Graphics::CreateTexture(px->data(), key.first, key.second), RenderDevice::generation(), ++im.useCounter};
    TextureRef tex = entry.texture;
    im.textures[key] = std::move(entry);
    EvictOldest(im.textures, kMaxTexturesPerSprite);
    return tex;
}

// Uses no coarser steps, but caps each side at kMaxTextureSide, so out can hold fewer than w * h
// pixels. It gets a copy because the cached set may be evicted later; on failure it is left as it
// was.
bool Sprite::PixelsForSize(int w, int h, std::vector<uint32_t>& out) const {
    if (!_impl || w <= 0 || h <= 0) return false;
    const std::vector<uint32_t>* px = _impl->Pixels(std::min(w, kMaxTextureSide), std::min(h, kMaxTextureSide));
    if (!px) return false;
    out = *px;
    return true;
}

} // namespace tn
