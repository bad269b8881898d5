/*
 * Turns a string into glyph batches and inline sprite quads through two caches, layout and
 * vertices. Setters mark the layout dirty or raise the effect version, and the work waits until a
 * draw or a query needs it. EnsureLayout stamps each rebuilt layout with a new serial, and
 * BuildMesh compares that serial and its other inputs with those of its last run. OnDraw therefore
 * brings the layout up to date first, then the vertices, and then draws outline and shadow, glyphs
 * and sprites in that order.
 */
#include "ui/Text.h"

#include "core/EngineContext.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Screen.h"
#include "resources/Resources.h"
#include "ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace tn {
namespace {

// Shared by all labels and raised before use, so a built layout has a serial above the 0 that a
// new label's vertex cache starts with.
uint64_t g_layoutSerial = 0;

// Kept per EngineContext. `loaded` records that loading was tried, not that it worked, so a
// missing or malformed list is not read again on every use.
struct DefaultSheet {
    std::vector<SpriteRef> sprites;
    bool loaded = false;
};
DefaultSheet& SharedSheet() { return EngineContext::Current().Get<DefaultSheet>(); }

} // namespace

Text::Text() { raycastTarget = false; }

void Text::SetText(std::string_view text) {
    // Setting the same text again, as code that runs each frame may do, keeps the cached layout.
    if (text == _text) return;
    _text.assign(text);
    MarkLayoutDirty();
}
void Text::SetFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    MarkLayoutDirty();
}
void Text::SetAlignment(Alignment a) {
    if (a == _alignment) return;
    _alignment = a;
    MarkLayoutDirty();
}
void Text::SetWrap(bool on) {
    if (on == _wrap) return;
    _wrap = on;
    MarkLayoutDirty();
}
void Text::SetBold(bool on) {
    if (on == _bold) return;
    _bold = on;
    MarkLayoutDirty();
}
void Text::SetLineSpacing(float spacing) {
    if (spacing == _lineSpacing) return;
    _lineSpacing = spacing;
    MarkLayoutDirty();
}
void Text::SetRichText(bool on) {
    if (on == _richText) return;
    _richText = on;
    MarkLayoutDirty();
}
void Text::SetDisplayFace(bool on) {
    if (on == _display) return;
    _display = on;
    MarkLayoutDirty();
}
void Text::SetShrinkToFit(float minSize) {
    // Zero or less turns shrinking off.
    const float m = minSize > 0 ? minSize : 0;
    if (m == _shrinkMin) return;
    _shrinkMin = m;
    MarkLayoutDirty();
}
float Text::shownFontSize() const {
    EnsureLayout();
    return _shownFontSize;
}
void Text::SetOutline(Color color, float width) {
    _outlineColor = color;
    _outlineWidth = width > 0 ? width : 0;
    // Outline and shadow do not move the glyphs, so the vertices are rebuilt but the layout stays.
    ++_effectVersion;
}
void Text::SetShadow(Color color, Vector2 offset) {
    _shadowColor = color;
    _shadowOffset = offset;
    ++_effectVersion;
}

const std::vector<SpriteRef>& Text::spriteSheet() const { return _sheet.empty() ? DefaultSpriteSheet() : _sheet; }

void Text::SetSpriteSheet(std::vector<SpriteRef> sheet) {
    _sheet = std::move(sheet);
    MarkLayoutDirty();
}

const std::vector<SpriteRef>& Text::DefaultSpriteSheet() {
    DefaultSheet& d = SharedSheet();
    if (d.loaded) return d.sprites;
    d.loaded = true;
    const std::string path = "Sprites/InlineIcons";
    if (!Resources::Exists(path)) return d.sprites;
    std::optional<Json> json = Resources::LoadJson(path);
    if (!json) return d.sprites;  // LoadJson named the file
    const Json* list = json->is_array() ? &*json : (json->is_object() && json->contains("sprites") ? &(*json)["sprites"] : nullptr);
    if (!list || !list->is_array()) {
        Log::Warning("text: inline icon list '{}' has no list of sprites", path);
        return d.sprites;
    }
    // An entry that is not a string still takes a place as null, so the icons after it keep their
    // <sprite=N> numbers.
    for (const Json& item : *list) d.sprites.push_back(item.is_string() ? Sprite::Load(item.get<std::string>()) : nullptr);
    return d.sprites;
}

// Assigning a fresh value also clears `loaded`, so the next use reads the list again.
void Text::ReloadDefaultSpriteSheet() { SharedSheet() = {}; }

float Text::PixelScale() const {
    if (Canvas* c = canvas()) return c->scaleFactor();
    // Without a canvas the scale is relative to a screen 1920 pixels high: a height of 960 gives
    // 0.5.
    return Screen::height() > 0 ? static_cast<float>(Screen::height()) / 1920.0f : 1.0f;
}

bool Text::HasCharacter(char32_t c) const {
    // Tiny sizes round to 0, so at least one pixel is requested. The display face wins over bold
    // when both are set.
    int px = std::max(1, static_cast<int>(std::lround(_fontSize * PixelScale())));
    FontRef f = Font::Get(_display ? Font::displayPath() : _bold ? Font::boldPath() : Font::regularPath(), px);
    return f && f->HasCharacter(c);
}

void Text::EnsureLayout() const {
    Vector2 size = rectTransform() ? rectTransform()->rect().size() : Vector2{};
    float scale = PixelScale();
    // Size and scale are compared here because no setter reports their changes. A stale layout has
    // to be rebuilt even when no setting changed.
    if (!_layoutDirty && size == _layoutSize && scale == _layoutScale && !TextLayout::IsStale(_layout)) return;
    TextLayout::Settings s;
    s.text = _text;
    s.richText = _richText;
    s.fontSize = _fontSize;
    s.bold = _bold;
    s.display = _display;
    s.pixelScale = scale;
    s.width = size.x;
    s.height = size.y;
    s.wrap = _wrap;
    s.alignment = _alignment;
    s.lineSpacing = _lineSpacing;
    const std::vector<SpriteRef>& sheet = spriteSheet();
    s.spriteSize = [&sheet](int i) {
        // A missing icon reports zero size, and BuildMesh skips it by the same test, so a wrong
        // number in the text does not index outside the sheet.
        if (i < 0 || i >= static_cast<int>(sheet.size()) || !sheet[static_cast<size_t>(i)]) return Vector2{};
        return sheet[static_cast<size_t>(i)]->size();
    };
    _layout = TextLayout::Build(s);
    // Too wide for one line: smaller, in proportion, but not below the minimum.
    for (int tries = 0; tries < 4 && _shrinkMin > 0 && !_wrap && size.x > 0 && _layout.width > size.x &&
                        s.fontSize > _shrinkMin;
         ++tries) {
        // Glyphs snap to whole pixels, so the proportion can fall a little short: try again smaller.
        const float proportional = std::floor(s.fontSize * size.x / _layout.width);
        // At size 36, a width of 300 in a 200 rectangle gives 24; if that still measures 204, the
        // next try is 23. Taking off at least 1 each time keeps the loop moving when the
        // proportion rounds back to the same size, and the minimum wins over both.
        s.fontSize = std::max(_shrinkMin, std::min(proportional, s.fontSize - 1));
        _layout = TextLayout::Build(s);
    }
    // The atlas started over while this very layout filled it: once more, into the fresh atlas.
    if (TextLayout::IsStale(_layout)) _layout = TextLayout::Build(s);
    _shownFontSize = s.fontSize;
    _layoutDirty = false;
    _layoutSize = size;
    _layoutScale = scale;
    // The new serial is what tells BuildMesh that its vertices belong to an older layout.
    _layoutSerial = ++g_layoutSerial;
}

const TextLayout::Result& Text::layout() const {
    EnsureLayout();
    return _layout;
}

int Text::characterCount() const {
    EnsureLayout();
    return _layout.characterCount;
}

// Builds a separate layout without passing the rectangle, wrapping or shrinking, so the result
// does not depend on the current size. Nothing is cached: each call costs a full build.
float Text::preferredWidth() const {
    TextLayout::Settings s;
    s.text = _text;
    s.richText = _richText;
    s.fontSize = _fontSize;
    s.bold = _bold;
    s.display = _display;
    s.pixelScale = PixelScale();
    s.lineSpacing = _lineSpacing;
    const std::vector<SpriteRef>& sheet = spriteSheet();
    s.spriteSize = [&sheet](int i) {
        if (i < 0 || i >= static_cast<int>(sheet.size()) || !sheet[static_cast<size_t>(i)]) return Vector2{};
        return sheet[static_cast<size_t>(i)]->size();
    };
    return TextLayout::Build(s).width;
}

// Reads the cached layout, so the height reflects any shrinking as well as the current width.
float Text::preferredHeight() const {
    EnsureLayout();
    return _layout.height;
}

void Text::BuildMesh(float groupAlpha) {
    RectTransform* rt = rectTransform();
    uint64_t wv = rt->worldVersion();
    // Every input that can differ between draws is compared and then recorded below. An input
    // added to the vertices needs a place in both lists, or its changes will not show.
    if (_meshLayoutSerial == _layoutSerial && _meshWorldVersion == wv && _meshColorVersion == colorVersion() &&
        _meshAlpha == groupAlpha && _meshMaxVisible == _maxVisible && _meshEffectVersion == _effectVersion)
        return;
    _meshEffectVersion = _effectVersion;
    _meshLayoutSerial = _layoutSerial;
    _meshWorldVersion = wv;
    _meshColorVersion = colorVersion();
    _meshAlpha = groupAlpha;
    _meshMaxVisible = _maxVisible;
    _batches.clear();
    _underBatches.clear();
    _spriteQuads.clear();

    const Rect r = rt->rect();
    // Layout positions count from the rectangle's top-left corner, while the transform works in
    // local coordinates, so this corner is added to each point.
    const Vector2 origin{r.xMin(), r.yMax()};
    // Land glyphs on whole screen pixels when the label is upright and unscaled beyond the canvas.
    Vector2 snap{};
    Vector3 ls = rt->lossyScale();
    // One shift serves the whole label, which keeps the spacing between glyphs: an origin at
    // (10.3, 20.6) moves by (-0.3, 0.4). A rotated or extra-scaled label does not line up with the
    // pixel grid, so it gets no shift.
    if (std::fabs(rt->eulerAngles().z) < 1e-3f && std::fabs(ls.x - _layoutScale) < 1e-4f && std::fabs(ls.y - _layoutScale) < 1e-4f) {
        Vector3 w = rt->TransformPoint({origin.x, origin.y, 0});
        snap = {std::round(w.x) - w.x, std::round(w.y) - w.y};
    }
    const Color base = color();
    // Kept apart from the base colour, because a rich text colour replaces the base but must still
    // follow the tint and the group's fading.
    const Color tintAlpha = tint() * Color{1, 1, 1, groupAlpha};
    auto toScreen = [&](float x, float y) {
        Vector3 p = rt->TransformPoint({origin.x + x, origin.y + y, 0});
        return Vector2{p.x + snap.x, p.y + snap.y};
    };
    auto addGlyph = [](std::vector<Batch>& batches, const FontRef& font, int page, const Vector2* c, Color col,
                       const Rect& uv, Vector2 shift) {
        Batch* batch = nullptr;
        // Each draw uses one texture, so glyphs are grouped by font and atlas page.
        for (Batch& b : batches)
            if (b.font == font && b.page == page) { batch = &b; break; }
        if (!batch) {
            batches.push_back({font, page, {}, {}});
            // Taken after the push, which may move the existing batches in memory.
            batch = &batches.back();
        }
        int base0 = static_cast<int>(batch->vertices.size());
        // Corners run bottom-left, top-left, top-right, bottom-right. Screen y points up while v
        // grows downwards in the atlas, so the bottom corners take the larger v. The two triangles
        // share the diagonal from corner 0 to corner 2.
        batch->vertices.push_back({c[0] + shift, col, {uv.xMin(), uv.yMax()}});
        batch->vertices.push_back({c[1] + shift, col, {uv.xMin(), uv.yMin()}});
        batch->vertices.push_back({c[2] + shift, col, {uv.xMax(), uv.yMin()}});
        batch->vertices.push_back({c[3] + shift, col, {uv.xMax(), uv.yMax()}});
        batch->indices.insert(batch->indices.end(), {base0, base0 + 1, base0 + 2, base0, base0 + 2, base0 + 3});
    };
    // Outline and shadow in screen pixels (y up, as the canvas draws).
    const float px = _layoutScale > 0 ? _layoutScale : 1.0f;
    const float ring = _outlineWidth * px;
    const Vector2 shadow = _shadowOffset * px;
    const bool hasShadow = shadow.x != 0 || shadow.y != 0;
    // One over the square root of two, so the diagonal copies lie as far from the glyph as the
    // straight ones.
    constexpr float kDiagonal = 0.70710678f;
    const Vector2 ringDirections[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {kDiagonal, kDiagonal}, {-kDiagonal, kDiagonal},
                                      {kDiagonal, -kDiagonal}, {-kDiagonal, -kDiagonal}};
    const std::vector<SpriteRef>& sheet = spriteSheet();
    for (const TextLayout::Quad& q : _layout.quads) {
        // Hidden characters keep their place in the layout, so revealing text does not shift it. A
        // limit of 3 draws indices 0 to 2.
        if (_maxVisible >= 0 && q.charIndex >= _maxVisible) continue;
        Vector2 c[4] = {toScreen(q.rect.xMin(), q.rect.yMin()), toScreen(q.rect.xMin(), q.rect.yMax()),
                        toScreen(q.rect.xMax(), q.rect.yMax()), toScreen(q.rect.xMax(), q.rect.yMin())};
        if (q.sprite >= 0) {
            if (q.sprite >= static_cast<int>(sheet.size()) || !sheet[static_cast<size_t>(q.sprite)]) continue;
            // White leaves the icon its own colours; from the label's colour it takes just the
            // alpha. Width and height are the edge lengths on screen, rounded up to at least one
            // pixel, and later select the texture.
            SpriteQuad sq{sheet[static_cast<size_t>(q.sprite)], {c[0], c[1], c[2], c[3]}, Color{1, 1, 1, base.a} * tintAlpha,
                          std::max(1, Mathf::CeilToInt(Vector2::Distance(c[0], c[3]))),
                          std::max(1, Mathf::CeilToInt(Vector2::Distance(c[0], c[1])))};
            _spriteQuads.push_back(std::move(sq));
            continue;
        }
        // A tag's colour replaces the label's, but the alphas multiply: 0.5 in a label at 0.5
        // gives 0.25.
        Color col = q.ownColor ? Color{q.color.r, q.color.g, q.color.b, q.color.a * base.a} : base;
        col = col * tintAlpha;
        const FontRef& font = _layout.fonts[static_cast<size_t>(q.font)];
        const float glyphAlpha = q.ownColor ? q.color.a * base.a : base.a;
        if (hasShadow) {
            Color sc = _shadowColor * tintAlpha;
            // The shadow fades with its glyph: a shadow alpha of 0.35 under a glyph at 0.5 gives
            // 0.175 before tint and group.
            sc.a *= glyphAlpha;
            addGlyph(_underBatches, font, q.page, c, sc, q.uv, shadow);
        }
        if (ring > 0) {
            Color oc = _outlineColor * tintAlpha;
            oc.a *= glyphAlpha;
            for (Vector2 d : ringDirections) addGlyph(_underBatches, font, q.page, c, oc, q.uv, d * ring);
        }
        addGlyph(_batches, font, q.page, c, col, q.uv, {});
    }
}

void Text::OnDraw(float groupAlpha) {
    if (_text.empty()) return;
    EnsureLayout();
    BuildMesh(groupAlpha);
    // The outlines and shadows of the whole label come first, so those of one letter cannot cover
    // the face of its neighbour.
    for (Batch& b : _underBatches) {
        TextureRef tex = b.font->PageTexture(b.page);
        if (!tex) continue;
        Graphics::DrawGeometry(tex, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                               static_cast<int>(b.indices.size()));
    }
    for (Batch& b : _batches) {
        TextureRef tex = b.font->PageTexture(b.page);
        if (!tex) continue;
        Graphics::DrawGeometry(tex, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                               static_cast<int>(b.indices.size()));
    }
    for (const SpriteQuad& s : _spriteQuads) {
        // The texture is requested for the size on screen at each draw, and the icon is left out
        // while there is none.
        TextureRef tex = s.sprite->TextureForSize(s.width, s.height);
        if (tex) Graphics::DrawTexture(tex, s.corners, {0, 0, 1, 1}, s.color);
    }
}

} // namespace tn
