// The reward icons and the reward box art: every reward type has an icon that decodes, fills its
// square, keeps to what the rasteriser draws, and at 64 px differs from every other icon.
#include "game/content/ContentTest.h"

#include "common/eRewardType.h"
#include "render/ImageFile.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using tn::ImageFile;

namespace {

struct IconPicture {
    int w = 0, h = 0;
    // Row by row from the top: the pixel at (x, y) is px[y * w + x]. Channels are read through
    // ImageFile's accessors.
    std::vector<uint32_t> px;
};

// The picture shrunk to 64 x 64 by averaging, over cream: what a player sees in a popup.
std::vector<float> At64OnCream(const IconPicture& p) {
    // Three floats per pixel, red, green and blue side by side, 12288 in all.
    std::vector<float> rgb(64 * 64 * 3, 0);
    const float cream[3] = {0xFA, 0xF1, 0xE3};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float sum[3] = {0, 0, 0};
            int n = 0;
            // Each target pixel averages its own box of source pixels. At 128 wide, x = 5 covers
            // columns 10 and 11. One box ends where the next begins, so no source pixel is skipped
            // or counted twice.
            for (int sy = y * p.h / 64; sy < (y + 1) * p.h / 64; ++sy)
                for (int sx = x * p.w / 64; sx < (x + 1) * p.w / 64; ++sx) {
                    const uint32_t c = p.px[static_cast<size_t>(sy) * p.w + sx];
                    // Blended before averaging, so a clear pixel adds pure cream and whatever
                    // colour is stored under zero alpha has no effect.
                    const float a = ImageFile::A(c) / 255.0f;
                    sum[0] += ImageFile::R(c) * a + cream[0] * (1 - a);
                    sum[1] += ImageFile::G(c) * a + cream[1] * (1 - a);
                    sum[2] += ImageFile::B(c) * a + cream[2] * (1 - a);
                    ++n;
                }
            // A source under 64 pixels wide or high leaves some boxes empty; those become cream
            // instead of dividing by zero.
            for (int k = 0; k < 3; ++k) rgb[(y * 64 + x) * 3 + k] = n ? sum[k] / n : cream[k];
        }
    return rgb;
}

// Share of pixels with alpha above 128, from 0 to 1. An empty picture gives 0 and so fails the
// lower bounds set by the tests.
double Opaque(const IconPicture& p) {
    size_t n = 0;
    for (uint32_t c : p.px) n += ImageFile::A(c) > 128 ? 1 : 0;
    return p.px.empty() ? 0 : static_cast<double>(n) / p.px.size();
}

// The order matters to the look-alike test, which uses the same index here and in its list of
// shrunk icons. A type is checked only if it is listed.
const eRewardType kAllTypes[] = {eRewardType::Coin,        eRewardType::FillLife,    eRewardType::Undo,
                                 eRewardType::PutDown,     eRewardType::Shuffle,     eRewardType::FiveMinLife,
                                 eRewardType::OneHourLife, eRewardType::OneDayLife,  eRewardType::Life};

} // namespace

class RewardArtTest : public ContentTest {};

TEST_F(RewardArtTest, EveryRewardTypeHasASquareIconThatFillsItsSquare) {
    for (eRewardType type : kAllTypes) {
        const std::string name(EnumName(type));
        IconPicture p;
        ASSERT_TRUE(ImageFile::Load((Assets() / "ItemIcons" / (name + ".svg")).string(), p.w, p.h, p.px)) << name;
        EXPECT_EQ(p.w, 128) << name;
        EXPECT_EQ(p.h, 128) << name;
        // Of 128 x 128 = 16384 pixels, at least 7373 must be mostly opaque.
        EXPECT_GE(Opaque(p), 0.45) << name << " is too small in its square to read at 64 px";
    }
}

TEST_F(RewardArtTest, IconsTellTheirTypesApartAt64Pixels) {
    std::vector<std::vector<float>> small;
    for (eRewardType type : kAllTypes) {
        IconPicture p;
        // Stopping on a failed load keeps `small` in step with kAllTypes; a skipped icon would
        // shift the names in later messages.
        ASSERT_TRUE(ImageFile::Load((Assets() / "ItemIcons" / (std::string(EnumName(type)) + ".svg")).string(), p.w,
                                    p.h, p.px));
        small.push_back(At64OnCream(p));
    }
    // Share of pixels that differ clearly between two icons: the three unlimited-life hearts share a
    // heart and differ in their badge, so the bar is a badge's worth of pixels.
    for (size_t a = 0; a < small.size(); ++a)
        for (size_t b = a + 1; b < small.size(); ++b) {
            int differ = 0;
            for (size_t i = 0; i < small[a].size(); i += 3) {
                // Summed over three channels, from 0 to 765. A shift of 30 in each gives 90 and
                // does not count; 31 in each gives 93 and does.
                const float d = std::fabs(small[a][i] - small[b][i]) + std::fabs(small[a][i + 1] - small[b][i + 1]) +
                                std::fabs(small[a][i + 2] - small[b][i + 2]);
                differ += d > 90 ? 1 : 0;
            }
            // 40 of 4096 pixels, about one percent of the icon.
            EXPECT_GE(differ, 40) << EnumName(kAllTypes[a]) << " and " << EnumName(kAllTypes[b]) << " look alike";
        }
}

TEST_F(RewardArtTest, RewardArtDecodesAndKeepsToWhatTheRasteriserDraws) {
    const char* const files[] = {"Sprites/Reward/RewardBoxClosed", "Sprites/Reward/RewardBoxOpened",
                                 "Sprites/Reward/BackLight", "Sprites/Reward/RewardParticle"};
    std::vector<fs::path> all;
    for (const char* f : files) all.push_back(Assets() / (std::string(f) + ".svg"));
    for (eRewardType type : kAllTypes) all.push_back(Assets() / "ItemIcons" / (std::string(EnumName(type)) + ".svg"));
    for (const fs::path& file : all) {
        SCOPED_TRACE(file.filename().string());
        IconPicture p;
        ASSERT_TRUE(ImageFile::Load(file.string(), p.w, p.h, p.px));
        EXPECT_GE(Opaque(p), 0.02);
        // The source is read again as text because the decoded pixels cannot show that an element
        // was left out.
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str().find("<text"), std::string::npos) << "text is not drawn";
    }
}
