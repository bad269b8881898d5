// Labels: what is drawn and where (pixels), and how text is counted and laid out.
#include "engine/ui/UiFixture.h"
#include "ui/TextLayout.h"

namespace tn::test {
namespace {

// Most tests here draw labels, find the bounds of the pixels that pass a colour test and compare
// them with the label's rectangle on screen; the others ask the label for its counts, lines and
// preferred sizes without drawing. A canvas unit is half a pixel and rows count up from the
// bottom, so a label at y 1000 starts at row 500. Labels made in one test share a canvas. The
// atlas tests go to the Font directly, which hands out fonts by face and pixel size, so a test can
// reach the very font a label draws with.
class TextTest : public UiTest {
protected:
    // A label with its rectangle at (x, y, w, h) in canvas units.
    Text* MakeLabel(Rect r, std::string_view text, float fontSize = 48) {
        // The first label makes the canvas and later ones reuse it, so tests can place several
        // labels side by side in one frame.
        Canvas* c = _canvas ? _canvas : (_canvas = MakeCanvas());
        Text* t = MakeRect("label", c->transform(), r)->AddComponent<Text>();
        t->SetFontSize(fontSize);
        t->SetText(text);
        return t;
    }
    // Bounds in pixels, both ends included: x from 10 to 12 is 3 wide. The starting values are
    // inverted, so the first pixel found sets all four through min and max, and an x1 still below
    // zero means that nothing was found.
    struct Box {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        bool empty() const { return x1 < 0; }
        int height() const { return empty() ? 0 : y1 - y0 + 1; }
        int width() const { return empty() ? 0 : x1 - x0 + 1; }
    };
    // Bounds of the pixels in a screen rectangle that satisfy pred.
    Box Ink(Rect screen, const std::function<bool(Rgba)>& pred) const {
        Box b;
        // The far edges are left out, so areas that touch do not share pixels. Parts outside the
        // frame are skipped, which lets callers pass rectangles that reach beyond it.
        for (int y = static_cast<int>(screen.yMin()); y < static_cast<int>(screen.yMax()); ++y)
            for (int x = static_cast<int>(screen.xMin()); x < static_cast<int>(screen.xMax()); ++x)
                if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && pred(At(x, y))) {
                    b.x0 = std::min(b.x0, x); b.x1 = std::max(b.x1, x);
                    b.y0 = std::min(b.y0, y); b.y1 = std::max(b.y1, y);
                }
        return b;
    }
    // Light and Reddish cannot both hold for a pixel, as one needs green above 100 and the other
    // below 90. White letters and red marks in the same frame can therefore be measured apart.
    static bool Light(Rgba p) { return p.r > 100 && p.g > 100 && p.b > 100; }
    static bool Reddish(Rgba p) { return p.r > 150 && p.g < 90 && p.b < 90; }
    const Rect kWhole{0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)};
    Canvas* _canvas = nullptr;
};

TEST_F(TextTest, IsDrawnInsideItsRectangle) {
    MakeLabel({100, 1000, 800, 200}, "Triplenest");
    Frame();
    Box ink = Ink(kWhole, Light);
    ASSERT_FALSE(ink.empty());
    // Screen rectangle of the label: x 50..450, y 500..600.
    EXPECT_GE(ink.x0, 50);
    EXPECT_LE(ink.x1, 450);
    EXPECT_GE(ink.y0, 500);
    EXPECT_LE(ink.y1, 600);
    // Bounds alone could come from a few stray pixels; the count shows that there is real text.
    EXPECT_GT(Count({50, 500, 400, 100}, Light), 200);
    EXPECT_GT(ink.width(), 100);  // ten letters at 24 px
}

TEST_F(TextTest, WrapsLongTextToTheRectangleWidth) {
    const std::string words = "the quick brown fox jumps over the lazy dog again and again";
    Text* one = MakeLabel({40, 1500, 1000, 400}, words, 40);
    Text* wrapped = MakeLabel({40, 300, 300, 1000}, words, 40);
    wrapped->SetWrap(true);
    Frame();
    // Both areas are far wider than the wrapped label's 150 pixels, so a row that ran past its
    // edge would be seen and not cut off by the measurement.
    Box a = Ink({20, 750, 520, 200}, Light);
    Box b = Ink({20, 150, 520, 500}, Light);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    // The unwrapped label serves as the ruler: its ink is one line high, whatever the font's
    // metrics are.
    const int lineHeight = a.height();
    EXPECT_LT(lineHeight, 30);
    EXPECT_GT(b.height(), 3 * lineHeight);  // four or more rows
    EXPECT_LE(b.x1, 20 + 150 + 1);          // nothing past the 150 px width
    EXPECT_EQ(one->layout().lines.size(), 1u);
    EXPECT_GE(wrapped->layout().lines.size(), 4u);
}

TEST_F(TextTest, InlineSpriteSitsBetweenTheWordsOnTheirLine) {
    std::string red = WriteSvg("Icon", "<rect width=\"32\" height=\"32\" fill=\"#FF0000\"/>", 32, 32);
    Text* t = MakeLabel({100, 1000, 900, 200}, "Left <sprite=0> Right", 60);
    // The sheet arrives after the text that refers to it, so the label has to take it up without
    // the text being set again.
    t->SetSpriteSheet({Sprite::Load(red)});
    Frame();
    Box icon = Ink(kWhole, Reddish);
    ASSERT_FALSE(icon.empty()) << "no icon drawn";
    // The frame is cut at the icon's columns: light pixels to the left belong to the first word,
    // those to the right to the second. No glyph widths need to be known.
    Box before = Ink({0, 0, static_cast<float>(icon.x0), static_cast<float>(kHeight)}, Light);
    Box after = Ink({static_cast<float>(icon.x1 + 1), 0, static_cast<float>(kWidth - icon.x1 - 1), static_cast<float>(kHeight)}, Light);
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    // Same line: the icon's rows overlap both words' rows.
    EXPECT_LT(icon.y0, before.y1);
    EXPECT_GT(icon.y1, before.y0);
    EXPECT_LT(icon.y0, after.y1);
    EXPECT_GT(icon.y1, after.y0);
    // About the size of the text (60 units = 30 px).
    EXPECT_NEAR(icon.height(), 30, 4);
    // 5 + 1 + 6: the tag counts as the one icon it stands for and the spaces on either side count
    // too.
    EXPECT_EQ(t->characterCount(), 12);  // "Left " + icon + " Right"
}

TEST_F(TextTest, ColorTagTintsOnlyItsRun) {
    MakeLabel({100, 1000, 900, 200}, "<color=#FF0000>RRRR</color> WWWW", 60);
    Frame();
    Box red = Ink(kWhole, Reddish);
    Box white = Ink(kWhole, Light);
    ASSERT_FALSE(red.empty());
    ASSERT_FALSE(white.empty());
    // Red that ends before white begins shows that the colour stops at the closing tag and that
    // the letters after it are back to the label's own.
    EXPECT_LT(red.x1, white.x0);
}

TEST_F(TextTest, MaxVisibleCharactersHidesTheRest) {
    Text* t = MakeLabel({100, 1000, 900, 200}, "AAAA BBBB", 60);
    Frame();
    Box all = Ink(kWhole, Light);
    t->SetMaxVisibleCharacters(4);
    Frame();
    Box some = Ink(kWhole, Light);
    ASSERT_FALSE(some.empty());
    // Hiding letters must not move those that stay, as text revealed letter by letter would
    // otherwise jump.
    EXPECT_EQ(some.x0, all.x0);
    EXPECT_LT(some.x1, all.x0 + (all.x1 - all.x0) / 2);
    // Zero hides everything; it does not mean that there is no limit.
    t->SetMaxVisibleCharacters(0);
    Frame();
    EXPECT_TRUE(Ink(kWhole, Light).empty());
}

TEST_F(TextTest, SizeTagAndBoldChangeTheGlyphs) {
    Text* plain = MakeLabel({100, 1400, 900, 300}, "H", 40);
    Text* big = MakeLabel({100, 800, 900, 300}, "<size=120>H</size>", 40);
    Frame();
    Box a = Ink({0, 650, 540, 200}, Light);
    Box b = Ink({0, 350, 540, 200}, Light);
    // The tag gives a size in the label's own units, not a factor: 120 against 40 makes the letter
    // three times as high. The margin allows for whole pixels.
    EXPECT_NEAR(static_cast<double>(b.height()) / a.height(), 3.0, 0.5);
    EXPECT_GT(big->preferredHeight(), 2.5f * plain->preferredHeight());
    float regular = plain->preferredWidth();
    // Measured without a frame in between, so the new text must count at once.
    plain->SetText("<b>H</b>");
    EXPECT_GT(plain->preferredWidth(), regular);
}

// The expected centres are not 0 or 1 because the text has an extent of its own: at 80 units it is
// about 40 pixels high, so its centre lies some 20 pixels, or 0.04 of 500, inside the edge.
struct AlignCase {
    const char* name;
    Alignment alignment;
    float expectX, expectY;  // ink centre as a share of the rectangle, from its bottom-left
};

class TextAlignTest : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, PlacesTheTextInsideTheRectangle) {
    const AlignCase& k = GetParam();
    Text* t = MakeLabel({40, 400, 1000, 1000}, "Hi", 80);
    t->SetAlignment(k.alignment);
    Frame();
    // Screen rectangle: x 20..520, y 200..700.
    Box ink = Ink({20, 200, 500, 500}, Light);
    ASSERT_FALSE(ink.empty());
    // The middle of the ink, less the rectangle's corner, over its 500 pixels. The margin of 0.08
    // is 40 pixels, room for the shape of the letters but far less than the distance between two
    // alignments.
    float cx = ((ink.x0 + ink.x1) / 2.0f - 20) / 500, cy = ((ink.y0 + ink.y1) / 2.0f - 200) / 500;
    EXPECT_NEAR(cx, k.expectX, 0.08f);
    EXPECT_NEAR(cy, k.expectY, 0.08f);
}

INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignTest,
                         ::testing::Values(AlignCase{"UpperLeft", Alignment::UpperLeft, 0.04f, 0.96f},
                                           AlignCase{"MiddleCenter", Alignment::MiddleCenter, 0.5f, 0.5f},
                                           AlignCase{"LowerRight", Alignment::LowerRight, 0.96f, 0.05f},
                                           AlignCase{"UpperCenter", Alignment::UpperCenter, 0.5f, 0.96f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CountCase {
    const char* name;
    const char* text;
    int characters;
    int lines;
};

class TextCountTest : public TextTest, public ::testing::WithParamInterface<CountCase> {};

// No frame is drawn: counting and layout work on demand from the text alone.
TEST_P(TextCountTest, CountsCharactersAndLines) {
    const CountCase& k = GetParam();
    Text* t = MakeLabel({0, 0, 1000, 1000}, k.text);
    EXPECT_EQ(t->characterCount(), k.characters);
    EXPECT_EQ(static_cast<int>(t->layout().lines.size()), k.lines);
}

// Line breaks add a line but no character, and \r\n is one break. "a\n\nb\n" gives four lines: a,
// an empty one, b and the empty one after the last break. Tags that are understood count nothing,
// except a sprite, which counts one; an unknown name or a bad value leaves the whole tag as text,
// so "<hello>" has 7 characters. The UTF-8 case has five bytes but three characters, and an empty
// text still has one line.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextCountTest,
    ::testing::Values(CountCase{"Plain", "abc", 3, 1}, CountCase{"SpacesCount", "a b", 3, 1},
                      CountCase{"LineBreak", "a\nb", 2, 2}, CountCase{"WindowsLineBreak", "a\r\nb", 2, 2},
                      CountCase{"EmptyLines", "a\n\nb\n", 2, 4}, CountCase{"BoldTags", "<b>ab</b>", 2, 1},
                      CountCase{"SizeTags", "<size=50>a</size>b", 2, 1}, CountCase{"ColorTags", "<color=#00FF00>ok</color>", 2, 1},
                      CountCase{"SpriteIsOne", "x<sprite=0>y", 3, 1}, CountCase{"NotATag", "<hello>", 7, 1},
                      CountCase{"BadSize", "<size=big>", 10, 1}, CountCase{"Utf8", "\xC3\xA9t\xC3\xA9", 3, 1},
                      CountCase{"Empty", "", 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, LayoutFollowsTheRectangleWidth) {
    Text* t = MakeLabel({0, 0, 300, 800}, "one two three four five six seven", 40);
    t->SetWrap(true);
    size_t narrow = t->layout().lines.size();
    // A change of the rectangle alone must make the layout stale: neither the text is set again
    // nor a frame drawn before the lines are counted a second time.
    t->rectTransform()->SetSizeDelta({2000, 800});
    size_t wide = t->layout().lines.size();
    EXPECT_GT(narrow, 2u);
    EXPECT_EQ(wide, 1u);
}

TEST_F(TextTest, PreferredSizeMeasuresTheText) {
    Text* t = MakeLabel({0, 0, 100, 100}, "Hello", 40);
    float five = t->preferredWidth();
    t->SetText("Hello Hello");
    // More than twice, since the space between the words has a width too.
    EXPECT_GT(t->preferredWidth(), 2 * five);
    float oneLine = t->preferredHeight();
    t->SetText("Hello\nHello");
    EXPECT_NEAR(t->preferredHeight(), 2 * oneLine, 1.0f);
}

TEST_F(TextTest, HasCharacterAsksTheFaceItself) {
    Text* t = MakeLabel({0, 0, 100, 100}, "x");
    EXPECT_TRUE(t->HasCharacter(U'A'));
    EXPECT_TRUE(t->HasCharacter(U'\u00E9'));
    EXPECT_FALSE(t->HasCharacter(U'\u4E2D'));  // DejaVu Sans has no CJK
}

TEST_F(TextTest, FadesWithItsColourAndGroup) {
    Text* t = MakeLabel({100, 1000, 900, 200}, "MMMM", 80);
    Frame();
    int bright = 0;
    // The brightest pixel stands for the letters' opacity, because pixels on their edges are
    // partly covered and dimmer. Red alone will do, as the text is white.
    for (uint32_t p : pixels) bright = std::max(bright, static_cast<int>(ImageFile::R(p)));
    t->SetColor(Color(1, 1, 1, 0.5f));
    // The two alphas multiply: 0.5 x 0.5 leaves a quarter of 255, about 64.
    t->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Frame();
    int faded = 0;
    for (uint32_t p : pixels) faded = std::max(faded, static_cast<int>(ImageFile::R(p)));
    EXPECT_GT(bright, 240);
    EXPECT_NEAR(faded, 64, 6);
}

} // namespace
} // namespace tn::test

namespace tn::test {
namespace {

// Asks the font for `count` different characters, from `first` on in the CJK block (none repeats
// below 20992), as a long run of chat or player names would.
void MeetNewCharacters(Font& font, int count, int first) {
    // The remainder keeps the code between 0x4E00 and 0x9FFF however large the first index is. The
    // glyphs are dropped, as the callers want just the effect on the atlas.
    for (int i = 0; i < count; ++i) font.GetGlyph(static_cast<char32_t>(0x4E00 + (first + i) % 20992));
}

TEST_F(TextTest, TheGlyphAtlasStaysBoundedUnderEverNewCharacters) {
    struct Case { int pixelSize; };
    for (Case c : {Case{24}, Case{90}}) {
        SCOPED_TRACE(c.pixelSize);
        FontRef font = Font::Get(Font::regularPath(), c.pixelSize);
        ASSERT_TRUE(font);
        // The font may already have been used elsewhere, so the test looks for a change from here
        // and not for a fixed generation.
        const uint64_t start = font->atlasGeneration();
        size_t mostBytes = 0, mostGlyphs = 0;
        for (int round = 0; round < 24; ++round) {
            MeetNewCharacters(*font, 500, round * 500);
            // The peak is taken after every round. Looking at the end alone could miss it, as an
            // atlas that has just started over is small again.
            mostBytes = std::max(mostBytes, font->atlasBytes());
            mostGlyphs = std::max(mostGlyphs, font->glyphCount());
        }
        // Shows that a limit was really reached; without it the two bounds below might hold merely
        // because too little was asked for.
        EXPECT_GT(font->atlasGeneration(), start) << "12000 characters cannot all stay";
        EXPECT_LE(mostBytes, Font::kMaxAtlasBytes);
        EXPECT_LE(mostGlyphs, Font::kMaxGlyphs);
    }
}

TEST_F(TextTest, GlyphAtlasesOfManySizesStayBoundedTogether) {
    // Fonts kept by the cache from earlier work go first. What is left is the base from which
    // growth is measured, and to which the total must return at the end.
    Font::ClearCache();
    const size_t before = Font::totalAtlasBytes();
    std::vector<FontRef> fonts;  // all alive at once, as labels of many sizes would keep them
    size_t most = 0;
    for (int size = 90; size < 140; size += 5) {
        fonts.push_back(Font::Get(Font::regularPath(), size));
        ASSERT_TRUE(fonts.back());
        // 220 characters for each of ten sizes, from 90 to 135. The fonts stay in the vector, so
        // the shared bound has to hold while all of them are in use.
        MeetNewCharacters(*fonts.back(), 220, size * 300);
        most = std::max(most, Font::totalAtlasBytes() - before);
    }
    // Ten fonts of two 4 MB pages each would be 80 MB.
    EXPECT_LE(most, Font::kMaxTotalAtlasBytes);
    // Both holders have to let go, first the references in this vector and then the cache, before
    // the total can fall back to its base.
    fonts.clear();
    Font::ClearCache();
    EXPECT_EQ(Font::totalAtlasBytes(), before) << "fonts that go give their pages back";
}

TEST_F(TextTest, ALabelKeepsItsGlyphsWhenTheAtlasStartsOver) {
    MakeLabel({100, 1000, 800, 200}, "Triplenest 50");
    Frame();
    // A copy, since the next frame overwrites the pixels.
    const std::vector<uint32_t> before = pixels;
    // Same face and on-screen size as the label (48 canvas units at scale 0.5).
    FontRef font = Font::Get(Font::regularPath(), 24);
    const uint64_t generation = font->atlasGeneration();
    // Ten more than the atlas may hold forces it to start over while the label still uses the
    // glyphs it was given.
    MeetNewCharacters(*font, static_cast<int>(Font::kMaxGlyphs) + 10, 0);
    // If the atlas had not started over, the comparison below would pass without proving anything,
    // so the test stops here.
    ASSERT_NE(font->atlasGeneration(), generation);
    Frame();
    EXPECT_TRUE(pixels == before) << "the label is drawn from the pages it was laid out against";
}

TEST_F(TextTest, OutlineAndShadowAreDrawnUnderTheLettersOnlyWhenAsked) {
    struct Case {
        const char* name;
        float outline;
        Vector2 shadow;
        bool redAround;  // red pixels beside the letters' own bounds
        bool redBelow;   // red pixels below them (rows count up from the bottom)
    };
    // Ten units of shadow are five pixels straight down, so red shows below the letters but not
    // beside them; an outline shows on both. Each case has its own expected pair.
    const Case cases[] = {
        {"plain", 0, {0, 0}, false, false},
        {"outline", 5, {0, 0}, true, true},
        {"shadow", 0, {0, -10}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text* label = MakeLabel({100, 1000, 800, 200}, "HHHH", 96);
        label->SetColor(Color::white());
        label->SetOutline(Color{1, 0, 0, 1}, c.outline);
        label->SetShadow(Color{1, 0, 0, 1}, c.shadow);
        Frame();
        // Stricter than Light, so that edge pixels where white blends into red are not taken for
        // letters and do not widen their bounds.
        const Box white = Ink(kWhole, [](Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; });
        const Box red = Ink(kWhole, Reddish);
        ASSERT_FALSE(white.empty());
        EXPECT_EQ(!red.empty() && (red.x0 < white.x0 || red.x1 > white.x1), c.redAround);
        EXPECT_EQ(!red.empty() && red.y0 < white.y0, c.redBelow);
        // Removed before the next case, whose frame would otherwise show this label as well, in
        // the same place.
        Object::DestroyImmediate(label->gameObject());
    }
}

TEST_F(TextTest, ShrinkToFitKeepsALongLineInsideItsRectangle) {
    const Rect r{340, 1000, 400, 120};  // screen x 170..370
    Text* label = MakeLabel(r, "A title far too long", 72);
    Frame();
    // First the text has to overflow at its full size, or the shrinking below would have nothing
    // to prove.
    EXPECT_GT(Ink(kWhole, Light).x1, 371) << "without it the line runs over";
    label->SetShrinkToFit(20);
    Frame();
    const Box ink = Ink(kWhole, Light);
    // One pixel of slack on either side of 170..370 allows for softened edges.
    EXPECT_GE(ink.x0, 169);
    EXPECT_LE(ink.x1, 371);
    EXPECT_FLOAT_EQ(label->fontSize(), 72) << "the size asked for stays";
    EXPECT_LT(label->shownFontSize(), 72);
    EXPECT_GE(label->shownFontSize(), 20);
    // The line would need less than 60 to fit, as 72 was already too wide, so the minimum wins and
    // the size stops there even though the text then runs over.
    label->SetShrinkToFit(60);
    EXPECT_FLOAT_EQ(label->shownFontSize(), 60) << "never below the minimum";
    // Each fit starts again from the size asked for, not from the last one shown, so a shorter
    // text gets back to 72.
    label->SetText("Short");
    EXPECT_FLOAT_EQ(label->shownFontSize(), 72) << "a line that fits keeps its size";
}

} // namespace
} // namespace tn::test
