/*
 * Turns a label's settings into positioned quads and line boxes in four passes over one item list.
 * Parse decodes the text and applies tags, Kern adds pair spacing, BreakLines cuts the items into
 * ranges, and Place measures those ranges and emits the quads. The order matters, because each
 * pass reads what the earlier ones stored in the builder. Item sizes stay in screen pixels until
 * Place divides by the scale. The result keeps its fonts with their atlas generations, which
 * IsStale compares later.
 */
#include "ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

namespace tn {
namespace {

enum class Kind { Char, Sprite, Newline };

// One unit of layout. The kern belongs to the gap before the item, so code that sums widths must
// leave it out for the first item of a line.
struct Item {
    Kind kind;
    char32_t cp = 0;
    int font = -1;
    float advance = 0;   // pixels
    float kern = 0;      // added before this item
    Color color;
    bool ownColor = false;
    int sprite = -1;
    float spriteW = 0, spriteH = 0;
};

bool IsSpace(const Item& it) { return it.kind == Kind::Char && (it.cp == U' ' || it.cp == U'\t' || it.cp == 0x3000); }

bool ParseHexColor(std::string_view s, Color& out) {
    if (!s.empty() && s.front() == '#') s.remove_prefix(1);
    if (s.size() != 6 && s.size() != 8) return false;
    uint32_t v = 0;
    for (char ch : s) {
        int d = (ch >= '0' && ch <= '9') ? ch - '0' : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10 : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10 : -1;
        if (d < 0) return false;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    // With eight digits the low byte is alpha: FF000080 gives colour FF0000 and alpha 128 / 255,
    // about 0.5.
    if (s.size() == 6) out = Color::FromRGB(v);
    else out = Color::FromRGB(v >> 8, static_cast<float>(v & 0xFF) / 255.0f);
    return true;
}

bool ParseColor(std::string_view s, Color& out) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'')) s = s.substr(1, s.size() - 2);
    // Trying hex first hides no name: yellow and orange have six letters too, but not all are hex
    // digits, so they reach the table. Names match in lower case only.
    if (ParseHexColor(s, out)) return true;
    static const std::pair<const char*, uint32_t> kNamed[] = {
        {"white", 0xFFFFFF}, {"black", 0x000000}, {"red", 0xFF0000}, {"green", 0x00FF00}, {"blue", 0x0000FF},
        {"yellow", 0xFFFF00}, {"orange", 0xFFA500}, {"grey", 0x808080}, {"gray", 0x808080}};
    for (auto& [name, rgb] : kNamed)
        if (s == name) { out = Color::FromRGB(rgb); return true; }
    return false;
}

// Tag values past these are no size or inline icon a label can show: the tag stays text.
constexpr float kMaxTagSize = 4096.0f;
constexpr float kMaxSpriteIndex = 1'000'000.0f;

// Accepts a value only if all of it is a finite number: in 12px the scan stops at p and the result
// is false. On failure out is left untouched.
bool ParseNumber(std::string_view s, float& out) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'')) s = s.substr(1, s.size() - 2);
    std::string tmp(s);
    char* end = nullptr;
    float v = std::strtof(tmp.c_str(), &end);
    if (end == tmp.c_str() || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

class Builder {
public:
    explicit Builder(const TextLayout::Settings& s) : _s(s) {}

    TextLayout::Result Run() {
        Parse();
        Kern();
        BreakLines();
        Place();
        return std::move(_r);
    }

private:
    // Returns an index into the result's fonts, adding the font when first met, or -1 when none
    // loads, so callers must check before indexing. Size 36 at scale 1.5 asks for 54 pixels.
    // Failures are cached as well.
    int FontIndex(float size, bool bold) {
        int px = std::max(1, static_cast<int>(std::lround(size * _s.pixelScale)));
        auto key = std::make_pair(px, bold);
        if (auto it = _fontIndex.find(key); it != _fontIndex.end()) return it->second;
        FontRef f = Font::Get(_s.display ? Font::displayPath() : bold ? Font::boldPath() : Font::regularPath(), px);
        if (!f && (bold || _s.display)) f = Font::Get(Font::regularPath(), px);
        int index = -1;
        if (f) {
            index = static_cast<int>(_r.fonts.size());
            // Recorded when the font is first met, so an atlas restart later in this same build
            // also makes the result stale.
            _r.fontGenerations.push_back(f->atlasGeneration());
            _r.fonts.push_back(f);
        }
        _fontIndex[key] = index;
        return index;
    }

    void Parse() {
        std::u32string text = TextLayout::DecodeUtf8(_s.text);
        // The bottom entry of each stack is the label's own style and is never popped, so back()
        // stays valid after surplus closing tags.
        std::vector<float> sizes{_s.fontSize};
        std::vector<std::pair<Color, bool>> colors{{Color::white(), false}};
        int boldDepth = _s.bold ? 1 : 0;
        for (size_t i = 0; i < text.size(); ++i) {
            char32_t c = text[i];
            if (c == U'\r') {
                if (i + 1 < text.size() && text[i + 1] == U'\n') ++i;
                c = U'\n';
            }
            if (c == U'<' && _s.richText) {
                size_t close = text.find(U'>', i + 1);
                if (close != std::u32string::npos && close - i < 64) {
                    std::string tag;
                    bool ascii = true;
                    for (size_t k = i + 1; k < close; ++k) {
                        if (text[k] > 0x7F) { ascii = false; break; }
                        tag.push_back(static_cast<char>(text[k]));
                    }
                    // After a refused tag the opening bracket becomes plain text and the scan
                    // resumes right behind it, so a real tag that starts further in is still
                    // found.
                    if (ascii && ApplyTag(tag, sizes, colors, boldDepth)) {
                        i = close;
                        continue;
                    }
                }
            }
            Item it;
            it.font = FontIndex(sizes.back(), boldDepth > 0);
            it.color = colors.back().first;
            it.ownColor = colors.back().second;
            if (c == U'\n') {
                it.kind = Kind::Newline;
                _items.push_back(it);
                continue;
            }
            if (c == U'\t') c = U' ';
            it.kind = Kind::Char;
            it.cp = c;
            if (it.font >= 0) it.advance = _r.fonts[static_cast<size_t>(it.font)]->GetGlyph(c).advance;
            _items.push_back(it);
        }
    }

    // Sprite tags become items here; returns false for text that only looks like a tag.
    bool ApplyTag(const std::string& tag, std::vector<float>& sizes, std::vector<std::pair<Color, bool>>& colors, int& boldDepth) {
        if (tag == "b") { ++boldDepth; return true; }
        // The depth never drops below the label's own weight, so a surplus closing tag cannot turn
        // a bold label regular. The tag is swallowed all the same.
        if (tag == "/b") { if (boldDepth > (_s.bold ? 1 : 0)) --boldDepth; return true; }
        if (tag == "/size") { if (sizes.size() > 1) sizes.pop_back(); return true; }
        if (tag == "/color") { if (colors.size() > 1) colors.pop_back(); return true; }
        auto eq = tag.find('=');
        if (eq == std::string::npos) return false;
        std::string name = tag.substr(0, eq);
        std::string_view value = std::string_view(tag).substr(eq + 1);
        while (!value.empty() && value.back() == '/') value.remove_suffix(1);
        if (name == "size") {
            float v;
            if (!ParseNumber(value, v) || v <= 0 || v > kMaxTagSize) return false;
            sizes.push_back(v);
            return true;
        }
        if (name == "color") {
            Color col;
            if (!ParseColor(value, col)) return false;
            colors.emplace_back(col, true);
            return true;
        }
        if (name == "sprite" || name == "sprite index") {
            float v;
            // The upper bound keeps the conversion to int in range. A fraction is cut off, so 2.7
            // selects sprite 2.
            if (!ParseNumber(value, v) || v < 0 || v > kMaxSpriteIndex) return false;
            Item it;
            it.kind = Kind::Sprite;
            it.sprite = static_cast<int>(v);
            it.font = FontIndex(sizes.back(), boldDepth > 0);
            it.color = colors.back().first;
            it.ownColor = colors.back().second;
            Vector2 native = _s.spriteSize ? _s.spriteSize(it.sprite) : Vector2{};
            // The icon is one em high and keeps its native proportions, or is square if its size
            // is unknown. At size 36 and scale 1.5, em is 54, so a 64 by 32 sprite becomes 108 by
            // 54 and advances 112.32, including a gap of 8% of an em.
            float em = std::max(1.0f, sizes.back() * _s.pixelScale);
            float aspect = native.x > 0 && native.y > 0 ? native.x / native.y : 1.0f;
            it.spriteH = em;
            it.spriteW = em * aspect;
            it.advance = it.spriteW + em * 0.08f;
            _items.push_back(it);
            return true;
        }
        return false;
    }

    // Runs before the line breaks are known, so a kern set here may end up at the start of a line,
    // where the later passes skip it. Sprites, newlines and a change of font leave it at zero.
    void Kern() {
        for (size_t i = 1; i < _items.size(); ++i) {
            Item& a = _items[i - 1];
            Item& b = _items[i];
            if (a.kind == Kind::Char && b.kind == Kind::Char && a.font == b.font && a.font >= 0)
                b.kern = static_cast<float>(_r.fonts[static_cast<size_t>(a.font)]->Kerning(a.cp, b.cp));
        }
    }

    struct Range {
        size_t start, end;  // items [start, end)
        int newlineFont;    // for the metrics of an empty line
    };

    // When an item would pass the width, cuts after the line's last space, or right before the
    // item if there is none. With items 20 wide and room for 100, "ab cde" overflows at e: the cut
    // falls after the space, c and d carry over as 40, and e makes it 60.
    void BreakLines() {
        const float maxWidth = _s.width * _s.pixelScale;
        size_t start = 0;
        float x = 0;
        size_t lastBreak = 0;  // index after the last space in this line; 0: none yet
        auto finish = [&](size_t end, int font) { _lines.push_back({start, end, font}); };
        for (size_t i = 0; i < _items.size(); ++i) {
            const Item& it = _items[i];
            if (it.kind == Kind::Newline) {
                finish(i, it.font);
                start = i + 1;
                x = 0;
                lastBreak = 0;
                continue;
            }
            float adv = it.advance + (i > start ? it.kern : 0);
            // Spaces never cause a wrap, so they may hang past the edge. Testing i > start keeps
            // an item wider than the box from producing empty lines, and 0.01 absorbs rounding in
            // the summed advances.
            if (_s.wrap && maxWidth > 0 && i > start && !IsSpace(it) && x + adv > maxWidth + 0.01f) {
                size_t cut = lastBreak > start ? lastBreak : i;
                finish(cut, it.font);
                start = cut;
                lastBreak = 0;
                x = 0;
                // Items after the cut move to the new line, so its width is summed afresh, without
                // the kern before its first item.
                for (size_t k = start; k < i; ++k) x += _items[k].advance + (k > start ? _items[k].kern : 0);
                adv = it.advance + (i > start ? it.kern : 0);
            }
            x += adv;
            if (IsSpace(it)) lastBreak = i + 1;
        }
        // The last line has no newline to close it. Empty text still yields one line, and text
        // ending in a newline gets an empty line in that newline's font.
        int lastFont = _items.empty() ? FontIndex(_s.fontSize, _s.bold) : _items.back().font;
        finish(_items.size(), lastFont);
    }

    // Measures all lines first, because vertical alignment needs the total height before the first
    // line can be placed. Both y and baseline grow downward in pixels.
    void Place() {
        const float scale = _s.pixelScale > 0 ? _s.pixelScale : 1;
        const float boxW = _s.width * scale;
        const float boxH = _s.height * scale;
        struct Metrics { float ascent, descent, skip; };
        std::vector<Metrics> metrics;
        float total = 0;
        for (const Range& ln : _lines) {
            Metrics m{0, 0, 0};
            auto take = [&](int font) {
                if (font < 0) return;
                const Font& f = *_r.fonts[static_cast<size_t>(font)];
                m.ascent = std::max(m.ascent, static_cast<float>(f.ascent()));
                m.descent = std::max(m.descent, static_cast<float>(f.descent()));
                m.skip = std::max(m.skip, static_cast<float>(f.lineSkip()));
            };
            for (size_t i = ln.start; i < ln.end; ++i) take(_items[i].font);
            if (ln.start == ln.end) take(ln.newlineFont);
            metrics.push_back(m);
            total += m.skip * _s.lineSpacing;
        }
        // The factor shares out the free height, which is negative for text taller than the box:
        // box 50, text 80 and factor 0.5 start at -15.
        float y = (boxH - total) * AlignmentYDown(_s.alignment);
        if (_s.height <= 0) y = 0;
        int charIndex = 0;
        float widest = 0;
        for (size_t l = 0; l < _lines.size(); ++l) {
            const Range& ln = _lines[l];
            const Metrics& m = metrics[l];
            // Trailing spaces are left out of the width, so a wrapped line is aligned by its
            // visible content. The quad loop still walks them, as they count as characters.
            size_t contentEnd = ln.end;
            while (contentEnd > ln.start && IsSpace(_items[contentEnd - 1])) --contentEnd;
            float width = 0;
            for (size_t i = ln.start; i < contentEnd; ++i) width += _items[i].advance + (i > ln.start ? _items[i].kern : 0);
            widest = std::max(widest, width);
            float x0 = _s.width > 0 ? std::round((boxW - width) * AlignmentX(_s.alignment)) : 0;
            float baseline = std::round(y + m.ascent);
            int first = charIndex;
            float pen = x0;
            for (size_t i = ln.start; i < ln.end; ++i) {
                const Item& it = _items[i];
                if (i > ln.start) pen += it.kern;
                TextLayout::Quad q{};
                q.color = it.color;
                q.ownColor = it.ownColor;
                q.charIndex = charIndex;
                if (it.kind == Kind::Sprite) {
                    float bottom = baseline + m.descent * 0.35f;  // y down
                    q.rect = {pen / scale, -bottom / scale, it.spriteW / scale, it.spriteH / scale};
                    q.uv = {0, 0, 1, 1};
                    q.sprite = it.sprite;
                    q.font = -1;
                    q.page = -1;
                    _r.quads.push_back(q);
                } else if (it.font >= 0) {
                    const Font::Glyph& g = _r.fonts[static_cast<size_t>(it.font)]->GetGlyph(it.cp);
                    if (g.page >= 0) {
                        float left = pen + static_cast<float>(g.left);
                        float top = baseline - static_cast<float>(g.top);
                        // The rectangle starts at its lower edge with y up. With baseline 40, top
                        // 30 and height 32 the glyph spans 10 to 42 downward, so at scale 2 its y
                        // is -21.
                        q.rect = {left / scale, -(top + static_cast<float>(g.height)) / scale, g.width / scale, g.height / scale};
                        q.uv = g.uv;
                        q.sprite = -1;
                        q.font = it.font;
                        q.page = g.page;
                        _r.quads.push_back(q);
                    }
                }
                pen += it.advance;
                // Items that emit no quad still take a number and move the pen, so character
                // numbers can skip values in the quad list.
                ++charIndex;
            }
            _r.lines.push_back({y / scale, m.skip * _s.lineSpacing / scale, x0 / scale, width / scale, first, charIndex - first});
            y += m.skip * _s.lineSpacing;
        }
        _r.characterCount = charIndex;
        _r.width = widest / scale;
        _r.height = total / scale;
    }

    const TextLayout::Settings& _s;
    TextLayout::Result _r;
    std::vector<Item> _items;
    std::vector<Range> _lines;
    std::map<std::pair<int, bool>, int> _fontIndex;
};

} // namespace

TextLayout::Result TextLayout::Build(const Settings& settings) { return Builder(settings).Run(); }

bool TextLayout::IsStale(const Result& r) {
    for (size_t i = 0; i < r.fonts.size() && i < r.fontGenerations.size(); ++i)
        if (r.fonts[i]->atlasGeneration() != r.fontGenerations[i]) return true;
    return false;
}

// The lead byte gives the length, and each following byte adds six bits: E2 82 AC builds 0x2, then
// 0x82, then 0x20AC.
std::u32string TextLayout::DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > s.size()) { out.push_back(0xFFFD); ++i; continue; }
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c >> 6) != 0x2) { ok = false; break; }
            cp = (cp << 6) | (c & 0x3F);
        }
        // Skips one byte only, so the others are examined again: E2 82 41 gives two replacement
        // characters and then the letter A.
        if (!ok) { out.push_back(0xFFFD); ++i; continue; }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

} // namespace tn
