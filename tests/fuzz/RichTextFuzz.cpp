// Rich text markup in labels. The first bytes of an input choose the label's settings (wrap, bold,
// markup on or off, alignment, size, width, visible count); the rest is the text. Each input is laid
// out directly and drawn once by a real label on an offscreen canvas. Promises under test: no crash
// and no runaway memory on any markup; every placed glyph or icon has a finite rectangle and a
// character number below the character count; lines cover the characters in order.
#include "FuzzTarget.h"
#include "FuzzSupport.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "render/Display.h"
#include "ui/Canvas.h"
#include "ui/Font.h"
#include "ui/Text.h"
#include "ui/TextLayout.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

using namespace tn;

namespace {

bool Finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

struct Label {
    bool wrap = false, bold = false, richText = true;
    Alignment alignment = Alignment::UpperLeft;
    float fontSize = 36, width = 0;
    int maxVisible = -1;
    std::string_view text;
};

Label Decode(const uint8_t* data, size_t size) {
    Label l;
    if (size < 4) {
        l.text = std::string_view(reinterpret_cast<const char*>(data), size);
        return l;
    }
    l.wrap = data[0] & 1;
    l.bold = data[0] & 2;
    l.richText = !(data[0] & 4);
    l.alignment = static_cast<Alignment>((data[0] >> 4) % 9);
    l.fontSize = 4.0f + data[1] / 2.0f;
    l.width = 20.0f * data[2];
    l.maxVisible = data[3] == 255 ? -1 : data[3];
    l.text = std::string_view(reinterpret_cast<const char*>(data + 4), size - 4);
    return l;
}

void CheckLayout(const Label& l) {
    TextLayout::Settings s;
    s.text = l.text;
    s.richText = l.richText;
    s.fontSize = l.fontSize;
    s.bold = l.bold;
    s.pixelScale = 0.5f;
    s.width = l.width;
    s.height = 400;
    s.wrap = l.wrap;
    s.alignment = l.alignment;
    // Some icons with a native size, some without.
    s.spriteSize = [](int i) { return i % 3 == 0 ? Vector2{} : Vector2{64.0f, 32.0f + 16.0f * static_cast<float>(i % 5)}; };
    const TextLayout::Result r = TextLayout::Build(s);

    for (const TextLayout::Quad& q : r.quads) {
        if (!Finite(q.rect)) fuzz::Fail(fmt::format("a quad of character {} is not finite", q.charIndex));
        if (q.charIndex < 0 || q.charIndex >= r.characterCount)
            fuzz::Fail(fmt::format("a quad has character {} of {}", q.charIndex, r.characterCount));
    }
    int next = 0;
    for (const TextLayout::Line& line : r.lines) {
        if (!std::isfinite(line.top) || !std::isfinite(line.height) || !std::isfinite(line.x) || !std::isfinite(line.width))
            fuzz::Fail("a line's geometry is not finite");
        if (line.firstChar != next || line.charCount < 0)
            fuzz::Fail(fmt::format("a line starts at character {}, expected {}", line.firstChar, next));
        next += line.charCount;
    }
    if (next != r.characterCount) fuzz::Fail(fmt::format("lines cover {} of {} characters", next, r.characterCount));
}

void Draw(const Label& l) {
    if (!Display::OpenOffscreen(540, 960)) fuzz::Fail("no offscreen display");
    GameObject* root = GameObject::CreateUI("Canvas");
    root->AddComponent<Canvas>();
    GameObject* go = GameObject::CreateUI("label", root->transform());
    go->rectTransform()->SetAnchors({0, 0}, {0, 0});
    go->rectTransform()->SetPivot({0, 0});
    go->rectTransform()->SetAnchoredPosition({40, 400});
    go->rectTransform()->SetSizeDelta({l.width, 1000});
    Text* t = go->AddComponent<Text>();
    t->SetFontSize(l.fontSize);
    t->SetWrap(l.wrap);
    t->SetBold(l.bold);
    t->SetRichText(l.richText);
    t->SetAlignment(l.alignment);
    t->SetText(l.text);
    t->SetMaxVisibleCharacters(l.maxVisible);
    Engine::Step();  // lays out and draws
    Engine::Shutdown();
    Display::Close();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Label l = Decode(data, size);
    CheckLayout(l);
    Draw(l);
    // Size tags open a face per pixel size; dropping them now and then bounds the memory a long run
    // holds without paying for fresh faces on every input.
    static int inputs = 0;
    if (++inputs % 64 == 0) Font::ClearCache();
    return 0;
}
