// Tile faces, overlays and board art: they decode through SDL_image, keep to what its SVG
// rasteriser draws, and read as intended (twelve distinct faces, a veil under the padlock,
// a chain across the shared edge, a tray of seven slots).
#include "game/content/ContentTest.h"

#include "render/ImageFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;
using tn::ImageFile;

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

bool LoadPicture(const fs::path& file, Picture& p) { return ImageFile::Load(file.string(), p.w, p.h, p.px); }

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

double OpaqueShare(const Picture& p) {
    size_t n = 0;
    for (uint32_t c : p.px) n += ImageFile::A(c) > 128 ? 1 : 0;
    return p.px.empty() ? 0 : static_cast<double>(n) / p.px.size();
}

// Pixels where a face differs clearly from the plain tile body: its symbol.
std::vector<bool> SymbolMask(const Picture& face, const Picture& body) {
    std::vector<bool> mask(face.px.size(), false);
    for (size_t i = 0; i < face.px.size() && i < body.px.size(); ++i) {
        int d = std::abs(ImageFile::R(face.px[i]) - ImageFile::R(body.px[i])) +
                std::abs(ImageFile::G(face.px[i]) - ImageFile::G(body.px[i])) +
                std::abs(ImageFile::B(face.px[i]) - ImageFile::B(body.px[i]));
        mask[i] = d > 60;
    }
    return mask;
}

// Coarse colour histogram (4 levels per channel) of the symbol, normalised.
std::array<double, 64> Histogram(const Picture& face, const std::vector<bool>& mask) {
    std::array<double, 64> h{};
    double n = 0;
    for (size_t i = 0; i < mask.size(); ++i) {
        if (!mask[i]) continue;
        int bin = (ImageFile::R(face.px[i]) >> 6) * 16 + (ImageFile::G(face.px[i]) >> 6) * 4 + (ImageFile::B(face.px[i]) >> 6);
        h[bin] += 1;
        n += 1;
    }
    for (double& v : h) v /= std::max(1.0, n);
    return h;
}

} // namespace

class SpriteAssetTest : public ContentTest {
protected:
    static fs::path Sprites() { return Assets() / "Sprites"; }

    static std::vector<std::string> TileFaces() {
        std::vector<std::string> names;
        for (int k = 1; k <= 12; ++k) names.push_back(fmt::format("TileSprites/Tile_{:02d}", k));
        return names;
    }
};

TEST_F(SpriteAssetTest, EverySpriteDecodesAtItsSizeWithVisiblePixels) {
    struct Case {
        std::string path;
        double aspect;     // width / height
        double minOpaque;  // share of pixels with alpha above one half
    };
    std::vector<Case> cases = {{"TileSprites/Coin", 1, 0.7},
                               {"TileSprites/None", 1, 0.7},
                               {"CharacteristicSprites/Chained", 1, 0.08},
                               {"CharacteristicSprites/Locked", 1, 0.3},
                               {"Board/TraySlot", 1, 0.7},
                               {"Board/Tray", 7, 0.8},
                               {"Board/BoardBackdrop", 9.0 / 16.0, 0.99}};
    for (const auto& face : TileFaces()) cases.push_back({face, 1, 0.7});
    for (const auto& c : cases) {
        Picture p;
        ASSERT_TRUE(LoadPicture(Sprites() / (c.path + ".svg"), p)) << c.path;
        EXPECT_NEAR(static_cast<double>(p.w) / p.h, c.aspect, c.aspect * 0.05) << c.path;
        if (c.aspect == 1) {
            EXPECT_EQ(p.w, 128) << c.path << " is not drawn on a 128 x 128 view box";
        }
        EXPECT_GE(OpaqueShare(p), c.minOpaque) << c.path;
    }
}

TEST_F(SpriteAssetTest, SvgSourcesKeepToWhatTheRasteriserDraws) {
    // Gradient coordinates without '%' render as a flat colour; text is not drawn at all.
    const std::regex gradient(R"(<(linear|radial)Gradient[^>]*>)");
    const std::regex coord(R"(\b(x1|y1|x2|y2|cx|cy|r|fx|fy)=\"([^\"]*)\")");
    std::error_code ec;
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(Sprites(), ec)) {
        if (e.path().extension() != ".svg") continue;
        const std::string text = ReadText(e.path());
        const std::string name = fs::relative(e.path(), Sprites()).string();
        ++files;
        EXPECT_EQ(text.find("<text"), std::string::npos) << name;
        for (std::sregex_iterator g(text.begin(), text.end(), gradient), end; g != end; ++g) {
            const std::string tag = g->str();
            for (std::sregex_iterator a(tag.begin(), tag.end(), coord); a != end; ++a)
                EXPECT_EQ((*a)[2].str().back(), '%') << name << ": " << (*a)[0].str();
        }
    }
    EXPECT_GE(files, 19);
}

TEST_F(SpriteAssetTest, TwelveFacesDifferInShapeAndInColourWithBoldSymbols) {
    Picture body;
    ASSERT_TRUE(LoadPicture(Sprites() / "TileSprites/None.svg", body));
    std::vector<std::vector<bool>> masks;
    std::vector<std::array<double, 64>> colours;
    for (const auto& face : TileFaces()) {
        Picture p;
        ASSERT_TRUE(LoadPicture(Sprites() / (face + ".svg"), p)) << face;
        ASSERT_EQ(p.px.size(), body.px.size()) << face;
        auto mask = SymbolMask(p, body);
        int minX = p.w, maxX = -1, minY = p.h, maxY = -1;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
                if (mask[static_cast<size_t>(y) * p.w + x]) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        // Readable at phone size: the symbol spans most of the tile one way or the other.
        EXPECT_GE(std::max(maxX - minX, maxY - minY), 0.7 * p.w) << face;
        masks.push_back(mask);
        colours.push_back(Histogram(p, mask));
    }
    for (size_t a = 0; a < masks.size(); ++a)
        for (size_t b = a + 1; b < masks.size(); ++b) {
            size_t both = 0, either = 0;
            for (size_t i = 0; i < masks[a].size(); ++i) {
                both += masks[a][i] && masks[b][i];
                either += masks[a][i] || masks[b][i];
            }
            double common = 0;
            for (size_t k = 0; k < 64; ++k) common += std::min(colours[a][k], colours[b][k]);
            const std::string pair = fmt::format("Tile_{:02d} and Tile_{:02d}", a + 1, b + 1);
            EXPECT_LT(static_cast<double>(both) / either, 0.8) << pair << " have nearly the same shape";
            EXPECT_LT(common, 0.5) << pair << " have nearly the same colours";
        }
}

TEST_F(SpriteAssetTest, OverlaysPutAnOpaquePadlockOnTheLockedTileAndChainAcrossTheSharedEdge) {
    Picture lock, chain;
    ASSERT_TRUE(LoadPicture(Sprites() / "CharacteristicSprites/Locked.svg", lock));
    ASSERT_TRUE(LoadPicture(Sprites() / "CharacteristicSprites/Chained.svg", chain));
    // No veil over the tile (a see-through dark layer read as a ghost): the corner shows the face as
    // it is; the padlock in the middle is opaque gold beside its keyhole.
    const uint32_t corner = lock.At(16, 100), middle = lock.At(44, 88);
    EXPECT_EQ(ImageFile::A(corner), 0);
    EXPECT_GT(ImageFile::A(middle), 240);
    EXPECT_GT(ImageFile::R(middle), ImageFile::B(middle) + 100) << "gold";
    // The chain overlay sits on the edge toward the partner: it must cross the box's centre
    // line and reach well into both halves.
    int left = 0, right = 0, centre = 0;
    for (int y = 0; y < chain.h; ++y)
        for (int x = 0; x < chain.w; ++x) {
            if (ImageFile::A(chain.At(x, y)) < 128) continue;
            if (x < 32) ++left;
            if (x >= 96) ++right;
            if (x == 64) ++centre;
        }
    EXPECT_GT(left, 100);
    EXPECT_GT(right, 100);
    EXPECT_GT(centre, 10);
}

TEST_F(SpriteAssetTest, TrayShowsSevenSlots) {
    Picture tray;
    ASSERT_TRUE(LoadPicture(Sprites() / "Board/Tray.svg", tray));
    // Along the middle row, count the stretches of recess colour (darker than the bar).
    const int y = tray.h / 2;
    auto lum = [&](int x) {
        uint32_t c = tray.At(x, y);
        return ImageFile::R(c) + ImageFile::G(c) + ImageFile::B(c);
    };
    auto opaque = [&](int x) { return ImageFile::A(tray.At(x, y)) > 128; };
    long sum = 0, n = 0;
    for (int x = 0; x < tray.w; ++x)
        if (opaque(x)) {
            sum += lum(x);
            ++n;
        }
    ASSERT_GT(n, tray.w / 2);
    const long mean = sum / n;
    // Runs wider than a border line: the recesses.
    int runs = 0, length = 0;
    for (int x = 0; x <= tray.w; ++x) {
        const bool dark = x < tray.w && opaque(x) && lum(x) < mean;
        if (dark) {
            ++length;
            continue;
        }
        if (length > tray.w / 40) ++runs;
        length = 0;
    }
    EXPECT_EQ(runs, 7);
}

TEST_F(SpriteAssetTest, TheCoinTileShowsTheHeadsUpDisplaysCoin) {
    // One coin art: every shape of the counter's coin icon is drawn, as it stands, on the coin tile.
    const std::string icon = ReadText(Sprites() / "InlineIcons/Coin.svg");
    const std::string tile = ReadText(Sprites() / "TileSprites/Coin.svg");
    const std::regex shape(R"(<(circle|rect|path|polygon|ellipse)\b[^>]*/>)");
    int shapes = 0;
    for (std::sregex_iterator s(icon.begin(), icon.end(), shape), end; s != end; ++s, ++shapes)
        EXPECT_NE(tile.find(s->str()), std::string::npos) << "the tile's coin lacks " << s->str();
    EXPECT_GE(shapes, 3);
}
