#pragma once
// A label drawn with SDL_ttf faces (DejaVu by default, see Font) at the on-screen pixel size
// (fontSize x canvas scale), so it stays crisp at any window size.
//
// Supports "\n" and "\r\n" line breaks, word wrapping to the rectangle's width, alignment, line
// spacing, bold, and the rich tags listed in TextLayout.h. <sprite=N> draws icon N of spriteSheet();
// when the label has no sheet of its own it uses the shared one from the JSON asset
// "Sprites/InlineIcons" (a list of sprite resource paths, or {"sprites": [...]}).
//
// maxVisibleCharacters (-1: all) counts characters as characterCount() does: every character except
// line breaks and tags, spaces included; an inline sprite is one character.
//
// Labels are not pointer targets unless raycastTarget is set (a label on a button leaves the press
// to the button's image).
//
// Layout runs only when the text, a setting, the rectangle's size or the screen scale changes; the
// vertices are rebuilt only when the label moves or its colour or visible count changes.
#include "tween/ITextRevealTarget.h"
#include "render/Sprite.h"
#include "ui/Alignment.h"
#include "ui/Graphic.h"
#include "ui/TextLayout.h"

#include <string>
#include <string_view>
#include <vector>

namespace tn {

class Text : public Graphic, public ITextRevealTarget {
public:
    Text();

    const std::string& text() const { return _text; }
    void SetText(std::string_view text);
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size);
    Alignment alignment() const { return _alignment; }
    void SetAlignment(Alignment a);
    bool wrap() const { return _wrap; }
    void SetWrap(bool on);
    bool bold() const { return _bold; }
    void SetBold(bool on);
    float lineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    bool richText() const { return _richText; }
    void SetRichText(bool on);
    // The rounded display face (titles, counters, buttons) instead of the regular or bold one.
    bool displayFace() const { return _display; }
    void SetDisplayFace(bool on);
    // Drawn under the text: an outline (copies of each glyph in a ring `width` canvas units around
    // it) and a shadow (one copy moved by `offset`, canvas units, y up). A width of 0, or a zero
    // offset, draws none. The colours' alpha multiplies with the label's.
    float outlineWidth() const { return _outlineWidth; }
    Color outlineColor() const { return _outlineColor; }
    void SetOutline(Color color, float width);
    Vector2 shadowOffset() const { return _shadowOffset; }
    Color shadowColor() const { return _shadowColor; }
    void SetShadow(Color color, Vector2 offset);

    int maxVisibleCharacters() const { return _maxVisible; }
    void SetMaxVisibleCharacters(int count) { _maxVisible = count < 0 ? -1 : count; }
    int characterCount() const;
    // Spelling for the tween adapters.
    int GetVisibleCharacters() const override { return _maxVisible < 0 ? characterCount() : _maxVisible; }
    void SetVisibleCharacters(int count) override { SetMaxVisibleCharacters(count); }
    int GetCharacterCount() const override { return characterCount(); }

    // Size the text wants in canvas units: one line per break, unwrapped; the height at the current
    // width (wrapped if wrap is on).
    float preferredWidth() const;
    float preferredHeight() const;

    // Whether the label's face has the character (the fallback face does not count).
    bool HasCharacter(char32_t c) const;

    const std::vector<SpriteRef>& spriteSheet() const;
    void SetSpriteSheet(std::vector<SpriteRef> sheet);
    static const std::vector<SpriteRef>& DefaultSpriteSheet();
    static void ReloadDefaultSpriteSheet();

    // The current layout (positions relative to the rectangle's top-left, canvas units, y up).
    const TextLayout::Result& layout() const;

protected:
    void OnDraw(float groupAlpha) override;

private:
    float PixelScale() const;
    void MarkLayoutDirty() { _layoutDirty = true; }
    void EnsureLayout() const;
    void BuildMesh(float groupAlpha);

    std::string _text;
    float _fontSize = 36;
    Alignment _alignment = Alignment::UpperLeft;
    bool _wrap = false;
    bool _bold = false;
    float _lineSpacing = 1;
    bool _richText = true;
    bool _display = false;
    Color _outlineColor{0, 0, 0, 1};
    float _outlineWidth = 0;
    Color _shadowColor{0, 0, 0, 0.35f};
    Vector2 _shadowOffset{};
    uint64_t _effectVersion = 0;
    int _maxVisible = -1;
    std::vector<SpriteRef> _sheet;

    // Layout cache (filled lazily, also by const queries).
    mutable TextLayout::Result _layout;
    mutable bool _layoutDirty = true;
    mutable Vector2 _layoutSize{-1, -1};
    mutable float _layoutScale = -1;
    mutable uint64_t _layoutSerial = 0;

    // Vertex cache.
    struct Batch {
        FontRef font;
        int page;
        std::vector<Vertex2D> vertices;
        std::vector<int> indices;
    };
    struct SpriteQuad {
        SpriteRef sprite;
        Vector2 corners[4];
        Color color;
        int width, height;
    };
    std::vector<Batch> _underBatches;  // outline and shadow, drawn first
    std::vector<Batch> _batches;
    std::vector<SpriteQuad> _spriteQuads;
    uint64_t _meshLayoutSerial = 0;
    uint64_t _meshWorldVersion = 0;
    uint64_t _meshColorVersion = 0;
    uint64_t _meshEffectVersion = 0;
    float _meshAlpha = -1;
    int _meshMaxVisible = -2;
};

} // namespace tn
