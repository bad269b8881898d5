// The play model the generator trusts (front rule, chained and locked tiles, the tray's fail
// rule, the load-time shuffle), and the bot playing the committed stages with it.
#include "game/content/ContentTest.h"
#include "game/content/StageFileReader.h"

#include "../../../tools/stagegen/PlaySimulator.h"

#include <fmt/format.h>
#include <map>

namespace {

StageTile Tile(float x, float y, int layer, int kind = 1) {
    StageTile t;
    t.x = x;
    t.y = y;
    t.layer = layer;
    t.eType = kind;
    t.typeLocked = true;
    return t;
}

// A single stack at one spot, top first: only its top tile is ever in front.
std::vector<StageTile> Stack(const std::vector<int>& kindsTopFirst) {
    std::vector<StageTile> tiles;
    const int n = static_cast<int>(kindsTopFirst.size());
    for (int i = 0; i < n; ++i) tiles.push_back(Tile(0, 0, n - 1 - i, kindsTopFirst[i]));
    return tiles;
}

} // namespace

class PlayModelTest : public ContentTest {};

TEST_F(PlayModelTest, FrontRuleFollowsLayersThenLowerYOnOneLayer) {
    struct Case {
        const char* what;
        StageTile a, b;
        int touchable;  // tiles in front at the start
    };
    const Case cases[] = {
        {"higher layer covers an overlapping tile", Tile(0, 0, 0), Tile(0.5f, 0.5f, 1), 1},
        {"higher layer covers whatever the y", Tile(0, 0, 0), Tile(0.5f, -0.5f, 1), 1},
        {"same layer: the lower tile covers the upper", Tile(0, 0, 0), Tile(0, 0.5f, 0), 1},
        {"one tile apart does not overlap", Tile(0, 0, 0), Tile(1, 0, 1), 2},
        {"0.9 apart touches but does not overlap", Tile(0, 0, 0), Tile(0.9f, 0, 1), 2},
        {"diagonal neighbours on one layer", Tile(0, 0, 0), Tile(1, 1, 0), 2},
    };
    for (const auto& c : cases) EXPECT_EQ(PlaySimulator({c.a, c.b}).TouchableAtStart(), c.touchable) << c.what;
}

TEST_F(PlayModelTest, ChainedTilesNeedBothInFrontAndLocksNeedTheirKey) {
    // A chained pair side by side, one partner covered by a third tile.
    std::vector<StageTile> chained = {Tile(0, 0, 0), Tile(1, 0, 0), Tile(1.5f, 0.5f, 1)};
    chained[0].eChar = chained[1].eChar = StageTile::CHAR_CHAINED;
    chained[0].pair = 1;
    chained[1].pair = 0;
    EXPECT_EQ(PlaySimulator(chained).TouchableAtStart(), 1);  // only the covering tile
    EXPECT_TRUE(PlaySimulator(chained).CanClearIgnoringTray());

    // Partners that cover one another can never both be in front.
    std::vector<StageTile> stuck = {Tile(0, 0, 0), Tile(0.5f, 0.5f, 1), Tile(3, 3, 0)};
    stuck[0].eChar = stuck[1].eChar = StageTile::CHAR_CHAINED;
    stuck[0].pair = 1;
    stuck[1].pair = 0;
    EXPECT_FALSE(PlaySimulator(stuck).CanClearIgnoringTray());

    // A locked tile opens when its key is taken; a key buried under its own lock never is.
    std::vector<StageTile> lock = {Tile(0, 0, 1), Tile(2, 0, 0), Tile(3, 3, 0)};
    lock[0].eChar = StageTile::CHAR_LOCKED;
    lock[1].related = {0};
    EXPECT_EQ(PlaySimulator(lock).TouchableAtStart(), 2);
    EXPECT_TRUE(PlaySimulator(lock).CanClearIgnoringTray());
    lock[1].x = 0.5f;  // now under the lock
    EXPECT_FALSE(PlaySimulator(lock).CanClearIgnoringTray());
}

TEST_F(PlayModelTest, SeventhUnmatchedTileLosesAndTriplesMakeRoom) {
    struct Case {
        const char* what;
        std::vector<int> kinds;
        bool won;
        int peak;
    };
    const Case cases[] = {
        {"triples in a row", {1, 1, 1, 2, 2, 2, 3, 3, 3}, true, 2},
        {"three pairs fill six slots, then their thirds", {1, 1, 2, 2, 3, 3, 1, 2, 3}, true, 6},
        {"seven kinds before any third", {1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7}, false, 7},
    };
    for (const auto& c : cases) {
        auto r = PlaySimulator(Stack(c.kinds)).PlayAsIs();
        EXPECT_EQ(r.won, c.won) << c.what;
        EXPECT_EQ(r.peakUnmatched, c.peak) << c.what;
    }
}

TEST_F(PlayModelTest, ShuffleMovesKindsOnlyAmongTilesWithoutAFixedKind) {
    std::vector<StageTile> tiles;
    for (int i = 0; i < 30; ++i) {
        StageTile t = Tile(static_cast<float>(i), 0, 0, 1 + i % 5);
        t.typeLocked = i % 7 == 0;
        if (i % 10 == 9) {
            t.eType = 0;
            t.special = StageTile::SPECIAL_COIN;
        }
        tiles.push_back(t);
    }
    auto counts = [](const std::vector<StageTile>& v) {
        std::map<std::pair<int, int>, int> m;
        for (const auto& t : v) ++m[{t.eType, t.special}];
        return m;
    };
    Prng rng(7);
    auto shuffled = tiles;
    PlaySimulator::ShuffleKinds(shuffled, rng);
    EXPECT_EQ(counts(shuffled), counts(tiles));  // coins keep eType 0 with their special type
    int moved = 0;
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (tiles[i].typeLocked) {
            EXPECT_EQ(shuffled[i].eType, tiles[i].eType) << "tile " << i;
        }
        moved += shuffled[i].eType != tiles[i].eType ? 1 : 0;
    }
    EXPECT_GT(moved, 10);
}

class StageBotTest : public ContentTest {
protected:
    struct LevelResult {
        bool cleared = true;
        double rate = 1;  // share of shuffles cleared, over the whole level
    };

    // Plays a level sub-stage after sub-stage, like one install: one shuffle per sub-stage.
    static LevelResult Play(const std::filesystem::path& folder, uint64_t seed, int games) {
        std::string error;
        auto stage = StageFileReader::ReadStage(folder, error);
        LevelResult r;
        if (!error.empty()) {
            ADD_FAILURE() << error;
            r.cleared = false;
            r.rate = 0;
            return r;
        }
        Prng install(seed);
        for (const auto& tiles : stage.subStages) {
            PlaySimulator sim(tiles);
            r.cleared = r.cleared && sim.PlayShuffled(install).won;
            r.rate *= sim.WinRate(games, Prng::Mix(seed, tiles.size()));
        }
        return r;
    }
};

TEST_F(StageBotTest, BotClearsTheFirstThirtyStagesOnAFreshInstall) {
    const auto data = Assets() / "StageData";
    int cleared = 0;
    double sum = 0;
    for (int stage = 1; stage <= 30; ++stage) {
        auto r = Play(StageFileReader::NormalFolder(data, stage), 4242 + stage, 30);
        cleared += r.cleared ? 1 : 0;
        sum += r.rate;
        EXPECT_GE(r.rate, 0.85) << "stage " << stage << " is cleared too rarely";
    }
    EXPECT_GE(cleared, 27);
    EXPECT_GE(sum / 30, 0.95);
}

TEST_F(StageBotTest, BotClearsEveryDailyLevel) {
    const auto data = Assets() / "StageData" / "DailyBonus";
    for (int set = 1; set <= 2; ++set)
        for (int day = 0; day < 7; ++day) {
            auto r = Play(data / std::to_string(set) / StageFileReader::DayName(day), 99 + set * 7 + day, 30);
            EXPECT_GE(r.rate, 0.9) << "daily " << set << " " << StageFileReader::DayName(day);
        }
}
