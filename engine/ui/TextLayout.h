#pragma once
// Lays out a label: UTF-8 text with optional rich tags, broken into lines (explicit "\n" or "\r\n",
// and word wrapping to a width), aligned in a rectangle. Works in on-screen pixels (font size times the
// canvas scale) so glyphs are rasterised crisp, and reports positions in canvas units.
//
// Rich tags: <b>..</b>, <size=N>..</size> (N canvas units), <color=#RRGGBB[AA]>..</color> (or a
// name: white, black, red, green, blue, yellow, orange, grey), <sprite=N> (an inline icon, one
// character). Anything else in angle brackets is plain text.
#include "core/Math.h"
#include "ui/Alignment.h"
#include "ui/Font.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tn {

class TextLayout {
public:
    struct Settings {
        std::string_view text;
        bool richText = true;
        float fontSize = 36;      // canvas units
        bool bold = false;
        bool display = false;     // the display face (titles, counters, buttons) instead of regular/bold
        float pixelScale = 1;     // screen pixels per canvas unit
        float width = 0;          // canvas units
        float height = 0;
        bool wrap = false;
        Alignment alignment = Alignment::UpperLeft;
        float lineSpacing = 1;
        // Native size of inline sprite N; zero when there is none.
        std::function<Vector2(int)> spriteSize;
    };

    struct Quad {
        Rect rect;          // canvas units, relative to the top-left of the layout rectangle, y up
        Rect uv;            // v from the top
        Color color;
        bool ownColor;      // from a <color> tag (otherwise the label's colour)
        int charIndex;      // visible character number, for maxVisibleCharacters
        int sprite;         // inline sprite index, or -1 for a glyph
        int font;           // into fonts, glyphs only
        int page;
    };
    struct Line {
        float top;          // canvas units below the rectangle's top
        float height;
        float x;            // left edge of the line's content
        float width;
        int firstChar;
        int charCount;
    };
    struct Result {
        std::vector<Quad> quads;
        std::vector<FontRef> fonts;
        std::vector<uint64_t> fontGenerations;  // each font's atlas generation when the layout met it
        std::vector<Line> lines;
        int characterCount = 0;
        float width = 0;    // widest line, canvas units
        float height = 0;   // all lines
    };

    static Result Build(const Settings& settings);
    // A font's atlas started over since the layout was made: its glyph uvs point at lost pages.
    static bool IsStale(const Result& result);

    // UTF-8 to code points; invalid bytes become U+FFFD.
    static std::u32string DecodeUtf8(std::string_view text);
};

} // namespace tn
