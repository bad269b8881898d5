// The in-game backdrops: one per room of the game's room list, portrait 1080 x 1920, soft behind the
// board (no pixel as bright as a free tile's face, a gentle spread of light), each room its own colour.
#include "game/content/ContentTest.h"

#include "render/ImageFile.h"
#include "support/Util.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <vector>

namespace fs = std::filesystem;
using tn::ImageFile;

namespace {

struct RoomBackdropPicture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
};

double RoomBackdropLuma(uint32_t c) {
    return 0.2126 * ImageFile::R(c) + 0.7152 * ImageFile::G(c) + 0.0722 * ImageFile::B(c);
}

struct RoomBackdropStats {
    double brightest = 0;  // 99.9th percentile of luma: a few edge pixels aside, the brightest light
    double spread = 0;     // standard deviation of luma
    double meanR = 0, meanG = 0, meanB = 0;
    double opaque = 0;     // share of fully opaque pixels
};

RoomBackdropStats RoomBackdropMeasure(const RoomBackdropPicture& p) {
    RoomBackdropStats s;
    std::vector<double> luma;
    luma.reserve(p.px.size());
    double sum = 0, sum2 = 0, opaque = 0;
    for (uint32_t c : p.px) {
        const double l = RoomBackdropLuma(c);
        luma.push_back(l);
        sum += l;
        sum2 += l * l;
        s.meanR += ImageFile::R(c);
        s.meanG += ImageFile::G(c);
        s.meanB += ImageFile::B(c);
        opaque += ImageFile::A(c) == 255 ? 1 : 0;
    }
    const double n = std::max<double>(1, static_cast<double>(luma.size()));
    std::nth_element(luma.begin(), luma.begin() + static_cast<long>(n * 0.999), luma.end());
    s.brightest = luma[static_cast<size_t>(n * 0.999)];
    s.spread = std::sqrt(std::max(0.0, sum2 / n - (sum / n) * (sum / n)));
    s.meanR /= n;
    s.meanG /= n;
    s.meanB /= n;
    s.opaque = opaque / n;
    return s;
}

} // namespace

class RoomBackdropTest : public ContentTest {
protected:
    static fs::path Backdrop(const std::string& room) {
        return Assets() / "Sprites/RoomSprites/IngameBack" / (room + ".svg");
    }
};

TEST_F(RoomBackdropTest, EveryRoomHasASoftPortraitBackdropOfItsOwnColour) {
    // The free tile's face at its centre: the backdrop stays darker than that everywhere.
    RoomBackdropPicture tile;
    ASSERT_TRUE(ImageFile::Load((Assets() / "Sprites/TileSprites/None.svg").string(), tile.w, tile.h, tile.px));
    const double tileFace = RoomBackdropLuma(tile.px[static_cast<size_t>(tile.h / 2) * tile.w + tile.w / 2]);

    const std::vector<std::string>& rooms = Util::GetRoomNameArray();
    ASSERT_EQ(rooms.size(), 5u);
    std::vector<RoomBackdropStats> stats;
    for (const std::string& room : rooms) {
        SCOPED_TRACE(room);
        RoomBackdropPicture p;
        ASSERT_TRUE(fs::exists(Backdrop(room))) << Backdrop(room);
        ASSERT_TRUE(ImageFile::Load(Backdrop(room).string(), p.w, p.h, p.px));
        EXPECT_EQ(p.w, 1080);
        EXPECT_EQ(p.h, 1920);
        const RoomBackdropStats s = RoomBackdropMeasure(p);
        EXPECT_GE(s.opaque, 0.999) << "the backdrop fills the screen";
        EXPECT_LT(s.brightest, tileFace - 8) << "the tiles stay the brightest thing";
        EXPECT_GT(s.spread, 4) << "an illustration, not a flat fill";
        EXPECT_LT(s.spread, 28) << "low contrast behind the board";
        stats.push_back(s);
    }
    for (size_t a = 0; a < stats.size(); ++a)
        for (size_t b = a + 1; b < stats.size(); ++b) {
            const double d = std::hypot(stats[a].meanR - stats[b].meanR, stats[a].meanG - stats[b].meanG,
                                        stats[a].meanB - stats[b].meanB);
            EXPECT_GT(d, 12) << rooms[a] << " and " << rooms[b] << " look alike";
        }
}
