/*
 * Opens fonts through SDL_ttf and packs each glyph, on first use, into atlas pages held as pixels
 * in memory and turned into textures on demand. Get hands out shared fonts by path and size;
 * GetGlyph renders and trims a character, Place finds its spot, and PageTexture rebuilds a page
 * whose pixels changed. Live fonts share one byte budget, so a new page in one font can empty the
 * atlas of another. Code that keeps a Glyph must compare atlasGeneration before using its page and
 * uv again.
 */
#include "ui/Font.h"

#include "core/EngineContext.h"
#include "core/Log.h"
#include "render/Sprite.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <vector>

namespace tn {
namespace {

constexpr const char* kDefaultRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDefaultBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Rounded display faces, in order of preference.
constexpr const char* kDisplayFaces[] = {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
                                         "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"};

struct Paths {
    std::string regular, bold, fallback = kDefaultRegular;
    std::string display;  // "" until first asked for
    bool resolved = false;
};
Paths& FontPaths() {
    static Paths p;
    // The environment is read once, on first use, so later changes to it have no effect. An empty
    // variable counts as unset.
    if (!p.resolved) {
        const char* r = std::getenv("TRIPLENEST_FONT");
        const char* b = std::getenv("TRIPLENEST_FONT_BOLD");
        p.regular = r && *r ? r : kDefaultRegular;
        p.bold = b && *b ? b : kDefaultBold;
        p.resolved = true;
    }
    return p;
}

// The opened fonts. The live atlases' budget below follows the fonts themselves, which may outlive it.
struct FontCacheState {
    // Weak entries, so the cache alone keeps no font open; only keep and the callers do.
    std::map<std::string, std::weak_ptr<Font>> cache;
    std::vector<std::shared_ptr<Font>> keep;  // recently used fonts, so a size is not reopened every layout
    std::map<std::string, bool> reported;     // font files found missing, reported once
};
FontCacheState& FontCache() { return EngineContext::Current().Get<FontCacheState>(); }
std::map<std::string, std::weak_ptr<Font>>& Cache() { return FontCache().cache; }
std::vector<std::shared_ptr<Font>>& Keep() { return FontCache().keep; }

bool EnsureTtf() {
    static bool ok = false;
    if (ok) return true;
    // A library that is already initialised is used as it is. A failure is not remembered, so the
    // next call tries again.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error("text: TTF_Init failed: {}", TTF_GetError());
        return false;
    }
    ok = true;
    return true;
}

// Atlas pages of every live font together.
size_t g_totalAtlasBytes = 0;

uint32_t PackRgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Copying bytes keeps the order r, g, b, a in memory whatever the machine's endianness.
    const uint8_t bytes[4] = {r, g, b, a};
    uint32_t v;
    std::memcpy(&v, bytes, 4);
    return v;
}

} // namespace

struct Font::Impl {
    TTF_Font* face = nullptr;
    TTF_Font* fallback = nullptr;  // null when the face is the fallback file itself
    struct Page {
        int size = 0;
        std::vector<uint32_t> pixels;
        // The next free spot in the open row, and the tallest bitmap in that row so far. Starting
        // at 1 leaves a clear border at the left and top edges.
        int penX = 1, penY = 1, rowHeight = 0;
        // Held as a sprite made from pixels: it rebuilds its texture whenever the backend reopens.
        SpriteRef sprite;
        bool dirty = true;
    };
    std::vector<Page> pages;
    std::unordered_map<char32_t, Glyph> glyphs;
    uint64_t generation = 1;

    // Every live font's atlas, for the budget they share. Never destroyed: fonts held by statics
    // leave it during static destruction.
    static std::vector<Impl*>& Live() {
        static auto* live = new std::vector<Impl*>();
        return *live;
    }

    size_t Bytes() const {
        size_t n = 0;
        for (const Page& p : pages) n += p.pixels.size() * sizeof(uint32_t);
        return n;
    }
    // A long run of ever new characters would otherwise keep every glyph it ever met.
    void StartOver() {
        // Subtracted before the pages go, because Bytes() counts from them. The generation must
        // move as well, or old layouts would keep drawing with uvs into pages that are gone.
        g_totalAtlasBytes -= Bytes();
        pages.clear();
        glyphs.clear();
        ++generation;
    }

    Impl() { Live().push_back(this); }
    ~Impl() {
        auto& live = Live();
        // Off the list first, so that Place in another font can no longer choose this one to
        // empty.
        live.erase(std::remove(live.begin(), live.end(), this), live.end());
        g_totalAtlasBytes -= Bytes();
        if (face) TTF_CloseFont(face);
        if (fallback) TTF_CloseFont(fallback);
    }

    // Finds room for a w x h bitmap (plus a one-pixel gutter); opens a new page when full.
    bool Place(int w, int h, int pixelSize, int& page, int& x, int& y) {
        // The page side doubles from 512 until about six glyphs fit across, up to 4096. Size 83
        // needs 510 and gets 512; size 84 needs 516 and gets 1024.
        int want = 512;
        while (want < (pixelSize + 2) * 6 && want < 4096) want *= 2;
        // Too big even for an empty page, so it is refused before any atlas is emptied for it.
        if (w + 2 > want || h + 2 > want) return false;
        // The first pass tries the last page, the second a fresh one. Earlier pages are not
        // searched for gaps.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (pages.empty() || attempt == 1) {
                const size_t pageBytes = static_cast<size_t>(want) * want * sizeof(uint32_t);
                // A 512 page takes 1 MiB, so eight fit in the 8 MiB limit and a ninth starts over.
                // A 2048 page takes 16 MiB, so such a font holds one page at a time.
                if (!pages.empty() && Bytes() + pageBytes > kMaxAtlasBytes) StartOver();
                // Over the budget of all fonts: the font holding the most starts over, this one too.
                while (g_totalAtlasBytes + pageBytes > kMaxTotalAtlasBytes) {
                    Impl* largest = nullptr;
                    for (Impl* f : Live())
                        if (f->Bytes() > 0 && (!largest || f->Bytes() > largest->Bytes())) largest = f;
                    // Every atlas is empty already, so the page is made even if it alone exceeds
                    // the budget, as a 4096 page of 64 MiB does. Without this exit the loop would
                    // never end.
                    if (!largest) break;
                    largest->StartOver();
                }
                g_totalAtlasBytes += pageBytes;
                Page p;
                p.size = want;
                // Clear pixels are white, not black, so a filtered sample at a glyph's edge loses
                // alpha but does not darken.
                p.pixels.assign(static_cast<size_t>(want) * want, PackRgba(255, 255, 255, 0));
                pages.push_back(std::move(p));
            }
            Page& p = pages.back();
            if (p.penX + w + 1 > p.size) { p.penX = 1; p.penY += p.rowHeight + 1; p.rowHeight = 0; }
            if (p.penY + h + 1 > p.size) continue;
            // Taken after any StartOver, when the page just added may be number 0.
            page = static_cast<int>(pages.size()) - 1;
            x = p.penX;
            y = p.penY;
            p.penX += w + 1;
            p.rowHeight = std::max(p.rowHeight, h);
            return true;
        }
        return false;
    }
};

Font::Font(std::unique_ptr<Impl> impl, int pixelSize) : _impl(std::move(impl)), _pixelSize(pixelSize) {
    _ascent = TTF_FontAscent(_impl->face);
    // SDL_ttf gives the descent as a negative number below the baseline; here -5 becomes 5.
    _descent = -TTF_FontDescent(_impl->face);
    _lineSkip = TTF_FontLineSkip(_impl->face);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

void Font::SetDefaultPaths(const std::string& regular, const std::string& bold) {
    // This call reads the environment first if nothing has yet, so it cannot overwrite the paths
    // set below. An empty argument keeps the current path.
    Paths& p = FontPaths();
    if (!regular.empty()) p.regular = regular;
    if (!bold.empty()) p.bold = bold;
    ClearCache();
}
const std::string& Font::regularPath() { return FontPaths().regular; }
const std::string& Font::boldPath() { return FontPaths().bold; }
const std::string& Font::fallbackPath() { return FontPaths().fallback; }

void Font::SetDisplayPath(const std::string& display) {
    // An empty string makes displayPath() search again on its next call.
    FontPaths().display = display;
    ClearCache();
}
const std::string& Font::displayPath() {
    Paths& p = FontPaths();
    if (p.display.empty()) {
        const char* d = std::getenv("TRIPLENEST_FONT_DISPLAY");
        if (d && *d) p.display = d;
        // Each face is tried only while display is still empty, so the environment wins, then the
        // first installed face. The result is kept until SetDisplayPath.
        for (const char* face : kDisplayFaces)
            if (p.display.empty() && std::filesystem::exists(face)) p.display = face;
        if (p.display.empty()) p.display = p.bold;
    }
    return p.display;
}

void Font::ClearCache() {
    // Fonts held by callers live on, but the next Get for the same path and size opens a new one.
    Keep().clear();
    Cache().clear();
}

std::shared_ptr<Font> Font::Get(const std::string& path, int pixelSize) {
    if (pixelSize < 1 || !EnsureTtf()) return nullptr;
    std::string key = path + "|" + std::to_string(pixelSize);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end())
        if (auto f = it->second.lock()) return f;

    auto impl = std::make_unique<Impl>();
    impl->face = TTF_OpenFont(path.c_str(), pixelSize);
    if (!impl->face) {
        auto& reported = FontCache().reported;
        if (!reported[path]) {
            Log::Error("text: cannot open font '{}': {}", path, TTF_GetError());
            reported[path] = true;
        }
        // A missing bold face is drawn as the regular face made bold.
        if (path == boldPath() && path != regularPath()) {
            impl->face = TTF_OpenFont(regularPath().c_str(), pixelSize);
            if (impl->face) TTF_SetFontStyle(impl->face, TTF_STYLE_BOLD);
        }
        if (!impl->face && path != fallbackPath()) impl->face = TTF_OpenFont(fallbackPath().c_str(), pixelSize);
        // Nothing is cached here, so the next Get tries the files again; only the log line is held
        // back.
        if (!impl->face) return nullptr;
    }
    TTF_SetFontHinting(impl->face, TTF_HINTING_LIGHT);
    if (path != fallbackPath()) {
        impl->fallback = TTF_OpenFont(fallbackPath().c_str(), pixelSize);
        if (impl->fallback) TTF_SetFontHinting(impl->fallback, TTF_HINTING_LIGHT);
    }
    std::shared_ptr<Font> font(new Font(std::move(impl), pixelSize));
    // Stored under the path asked for even when a substitute was opened, so a missing file is not
    // tried again while that font lives. This also replaces an expired entry.
    cache[key] = font;
    auto& keep = Keep();
    keep.push_back(font);
    // Drops the font opened longest ago; a cache hit does not move a font back. A dropped font
    // that someone still holds is found again through its weak entry.
    if (keep.size() > 48) keep.erase(keep.begin());
    return font;
}

bool Font::HasCharacter(char32_t c) const { return TTF_GlyphIsProvided32(_impl->face, static_cast<Uint32>(c)) != 0; }

int Font::Kerning(char32_t previous, char32_t current) const {
    return TTF_GetFontKerningSizeGlyphs32(_impl->face, static_cast<Uint32>(previous), static_cast<Uint32>(current));
}

const Font::Glyph& Font::GetGlyph(char32_t c) {
    auto it = _impl->glyphs.find(c);
    if (it != _impl->glyphs.end()) return it->second;
    // Blank glyphs take no atlas room, so the page limits alone would not bound this map.
    if (_impl->glyphs.size() >= kMaxGlyphs) _impl->StartOver();
    Glyph g;
    TTF_Font* face = _impl->face;
    // A character that neither face has stays with the main face, which draws its own
    // missing-glyph shape.
    if (!HasCharacter(c) && _impl->fallback && TTF_GlyphIsProvided32(_impl->fallback, static_cast<Uint32>(c))) {
        face = _impl->fallback;
        g.fallback = true;
    }
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(face, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance);
    g.advance = static_cast<float>(advance);
    SDL_Surface* s = TTF_RenderGlyph32_Blended(face, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
    SDL_Surface* conv = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (s) SDL_FreeSurface(s);
    if (conv) {
        // The rendered cell starts at the pen (or left of it for a negative bearing), top at the ascent.
        int x0 = conv->w, x1 = -1, y0 = conv->h, y1 = -1;
        auto alphaAt = [conv](int x, int y) {
            // The pitch is in bytes and can exceed four times the width, so rows are stepped on a
            // byte pointer. ARGB8888 has alpha in the top byte.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch);
            return static_cast<uint8_t>(row[x] >> 24);
        };
        for (int y = 0; y < conv->h; ++y)
            for (int x = 0; x < conv->w; ++x)
                if (alphaAt(x, y)) { x0 = std::min(x0, x); x1 = std::max(x1, x); y0 = std::min(y0, y); y1 = std::max(y1, y); }
        int page = 0, px = 0, py = 0;
        // With no visible pixel x1 stays -1 and the test fails, so a space keeps page -1 and only
        // its advance. A bitmap that Place refuses ends the same way.
        if (x1 >= x0 && _impl->Place(x1 - x0 + 1, y1 - y0 + 1, _pixelSize, page, px, py)) {
            Impl::Page& p = _impl->pages[static_cast<size_t>(page)];
            g.width = x1 - x0 + 1;
            g.height = y1 - y0 + 1;
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < g.width; ++x)
                    p.pixels[static_cast<size_t>(py + y) * p.size + (px + x)] = PackRgba(255, 255, 255, alphaAt(x0 + x, y0 + y));
            p.dirty = true;
            g.page = page;
            float inv = 1.0f / static_cast<float>(p.size);
            g.uv = {px * inv, py * inv, g.width * inv, g.height * inv};
            // x0 counts from the cell's edge, so a negative bearing is added: minx -2 with ink at
            // column 0 gives -2, while minx 3 with ink at column 3 gives 3.
            g.left = std::min(0, minx) + x0;
            // Uses the ascent of the face that drew the cell, which may be the fallback: ascent 20
            // with ink from row 5 gives 15 above the baseline.
            g.top = TTF_FontAscent(face) - y0;
        }
        SDL_FreeSurface(conv);
    }
    // Inserted last, because Place may have cleared the map. The reference holds until this atlas
    // starts over, which a GetGlyph on another font can also cause.
    return _impl->glyphs.emplace(c, g).first->second;
}

uint64_t Font::atlasGeneration() const { return _impl->generation; }
size_t Font::atlasBytes() const { return _impl->Bytes(); }
size_t Font::glyphCount() const { return _impl->glyphs.size(); }
size_t Font::totalAtlasBytes() { return g_totalAtlasBytes; }

TextureRef Font::PageTexture(int page) {
    // Covers the -1 of blank glyphs and page numbers left from before a start over.
    if (page < 0 || page >= static_cast<int>(_impl->pages.size())) return nullptr;
    Impl::Page& p = _impl->pages[static_cast<size_t>(page)];
    if (p.dirty || !p.sprite) {
        p.sprite = Sprite::FromPixels("font page", p.pixels.data(), p.size, p.size);
        p.dirty = false;
    }
    return p.sprite ? p.sprite->TextureForSize(p.size, p.size) : nullptr;
}

} // namespace tn
