#pragma once
// A TrueType face at one pixel size, with its glyphs rasterised once into shared atlas pages
// (white with alpha; text colour comes from vertex colours). Characters the face lacks come from the
// fallback face (DejaVu Sans) at the same size. The atlas is bounded: when it is full it starts over
// empty and its generation moves on, so layouts made against the old pages know to lay out again.
//
// Font files come from a setting: SetDefaultPaths, else the environment (TRIPLENEST_FONT,
// TRIPLENEST_FONT_BOLD), else Debian's DejaVu Sans and DejaVu Sans Bold. The display face of
// titles, counters and buttons: SetDisplayPath, else TRIPLENEST_FONT_DISPLAY, else Debian's
// Comfortaa Bold or Quicksand Bold when installed, else the bold face.
#include "render/Graphics.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tn {

class Font {
public:
    struct Glyph {
        float advance = 0;     // pixels to the next pen position
        int left = 0;          // bitmap's left edge from the pen position
        int top = 0;           // bitmap's top edge above the baseline
        int width = 0, height = 0;
        int page = -1;         // -1: nothing to draw (space)
        Rect uv;               // in the page, v from the top
        bool fallback = false; // came from the fallback face
    };

    // Cached by file, size and style; null (one log line) when the file does not open.
    static std::shared_ptr<Font> Get(const std::string& path, int pixelSize);
    static void ClearCache();

    static void SetDefaultPaths(const std::string& regular, const std::string& bold);
    static const std::string& regularPath();
    static const std::string& boldPath();
    static const std::string& fallbackPath();
    static void SetDisplayPath(const std::string& display);
    static const std::string& displayPath();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int pixelSize() const { return _pixelSize; }
    int ascent() const { return _ascent; }
    int descent() const { return _descent; }  // below the baseline, positive
    int lineSkip() const { return _lineSkip; }

    // Whether this face itself (not the fallback) has the character.
    bool HasCharacter(char32_t c) const;
    const Glyph& GetGlyph(char32_t c);
    int Kerning(char32_t previous, char32_t current) const;
    // The page's texture, rebuilt when glyphs were added since the last call.
    TextureRef PageTexture(int page);

    // Bumped each time the atlas starts over: glyph pages and uvs from before are gone.
    uint64_t atlasGeneration() const;
    size_t atlasBytes() const;
    size_t glyphCount() const;
    // Every live font's pages together.
    static size_t totalAtlasBytes();
    // Past its own limits a font's atlas starts over (one page is always allowed, however large);
    // past the budget of all fonts, the one holding the most starts over.
    static constexpr size_t kMaxAtlasBytes = 8u << 20;
    static constexpr size_t kMaxTotalAtlasBytes = 32u << 20;
    static constexpr size_t kMaxGlyphs = 4096;

    struct Impl;

private:
    Font(std::unique_ptr<Impl> impl, int pixelSize);
    std::unique_ptr<Impl> _impl;
    int _pixelSize;
    int _ascent = 0, _descent = 0, _lineSkip = 0;
};

using FontRef = std::shared_ptr<Font>;

} // namespace tn
