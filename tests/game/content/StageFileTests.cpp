// The committed stage files: format, numbering, triples, board limits, chained and locked
// tiles, lesson stages and the difficulty curve.
#include "game/content/ContentTest.h"
#include "game/content/StageFileReader.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <map>
#include <set>
#include <tuple>

namespace fs = std::filesystem;

namespace {

// Keeps the load error beside the stage, so that loading never fails a test by itself and messages
// can name the level.
struct LoadedStage {
    std::string name;
    StageFileReader::Stage stage;
    std::string error;
};

// The comparison is strict: tiles 0.5 apart on both axes overlap, while tiles a full unit apart on
// either axis do not.
bool Overlap(const StageTile& a, const StageTile& b) {
    return std::abs(a.x - b.x) < 0.9f && std::abs(a.y - b.y) < 0.9f;
}

// Front rule, written here independently of the generator's model.
bool CoversTile(const StageTile& other, const StageTile& self) {
    // Identity is tested by address, so both references must come from the same vector; a copy of
    // the tile would not be recognised.
    if (&other == &self || !Overlap(other, self)) return false;
    // Two overlapping tiles on one layer with equal y cover neither each other, which leaves their
    // order undecided. The board test therefore forbids that placement.
    return other.layer > self.layer || (other.layer == self.layer && other.y < self.y);
}

// Tiles marked in gone no longer cover anything, so the answer for a tile can only change from
// false to true as the board empties.
bool InFront(const std::vector<StageTile>& tiles, const std::vector<bool>& gone, int i) {
    for (size_t j = 0; j < tiles.size(); ++j)
        if (!gone[j] && static_cast<int>(j) != i && CoversTile(tiles[j], tiles[i])) return false;
    return true;
}

// Takes touchable tiles (a chained tile with its partner, a locked one once unlocked) until
// none is left; returns how many tiles stay on the board.
int TilesLeftAfterPeeling(const std::vector<StageTile>& tiles) {
    const int n = static_cast<int>(tiles.size());
    std::vector<bool> gone(n, false), unlocked(n, false);
    int left = n;
    // Sweeps the board until a full pass takes nothing. The order of taking does not matter, since
    // removing a tile can only uncover or unlock others. Example: a locked tile on layer 1 over
    // its only key on layer 0 gives no progress in the first pass, so 2 is returned.
    for (bool progress = true; progress && left > 0;) {
        progress = false;
        for (int i = 0; i < n; ++i) {
            if (gone[i] || !InFront(tiles, gone, i)) continue;
            const StageTile& t = tiles[i];
            if (t.eChar == StageTile::CHAR_LOCKED && !unlocked[i]) continue;
            // The partner must be in front while this tile is still on the board, so partners that
            // cover one another stay forever. The pair index must be valid here, which Read
            // ensures for chained tiles.
            if (t.eChar == StageTile::CHAR_CHAINED && !InFront(tiles, gone, t.pair)) continue;
            std::vector<int> taken = {i};
            // The check on gone keeps a partner from being subtracted from left twice.
            if (t.eChar == StageTile::CHAR_CHAINED && !gone[t.pair]) taken.push_back(t.pair);
            for (int k : taken) {
                gone[k] = true;
                --left;
                // One key is enough to open a lock, even if several tiles name it.
                for (int r : tiles[k].related) unlocked[r] = true;
            }
            progress = true;
        }
    }
    return left;
}

// Derived from the highest layer number, so layers 0 and 2 alone count as 3, and an empty list
// gives 0.
int Layers(const std::vector<StageTile>& tiles) {
    int top = -1;
    for (const auto& t : tiles) top = std::max(top, t.layer);
    return top + 1;
}

// Coins are left out, so the result counts only the distinct eType values of ordinary tiles.
int Kinds(const std::vector<StageTile>& tiles) {
    std::set<int> kinds;
    for (const auto& t : tiles)
        if (!t.IsCoin()) kinds.insert(t.eType);
    return static_cast<int>(kinds.size());
}

int Count(const std::vector<StageTile>& tiles, int eChar) {
    return static_cast<int>(std::count_if(tiles.begin(), tiles.end(), [&](const StageTile& t) { return t.eChar == eChar; }));
}

} // namespace

// Gives the tests one shared, lazily loaded copy of the stages, so the files are parsed once per
// process however many tests use them.
class StageFilesTest : public ContentTest {
protected:
    static fs::path StageData() { return Assets() / "StageData"; }

    // Entry s - 1 is stage s. The loop goes by count, so with only Stage0001 and Stage0003 present
    // it tries stages 1 and 2, and stage 2 carries the missing-folder error.
    static const std::vector<LoadedStage>& Normal() {
        static const std::vector<LoadedStage> stages = [] {
            std::vector<LoadedStage> out;
            const int n = StageFileReader::CountNormalStages(StageData());
            for (int s = 1; s <= n; ++s) {
                LoadedStage l;
                l.name = fmt::format("Normal stage {}", s);
                l.stage = StageFileReader::ReadStage(StageFileReader::NormalFolder(StageData(), s), l.error);
                out.push_back(std::move(l));
            }
            return out;
        }();
        return stages;
    }

    // Two sets of seven days, 14 levels in a fixed order, with the weekday names doubling as
    // folder names.
    static const std::vector<LoadedStage>& Daily() {
        static const std::vector<LoadedStage> stages = [] {
            std::vector<LoadedStage> out;
            for (int set = 1; set <= 2; ++set)
                for (int day = 0; day < 7; ++day) {
                    LoadedStage l;
                    l.name = fmt::format("DailyBonus {} {}", set, StageFileReader::DayName(day));
                    l.stage = StageFileReader::ReadStage(
                        StageData() / "DailyBonus" / std::to_string(set) / StageFileReader::DayName(day), l.error);
                    out.push_back(std::move(l));
                }
            return out;
        }();
        return stages;
    }

    // The pointers stay valid because they point into the static vectors, which are not changed
    // after loading.
    static std::vector<const LoadedStage*> All() {
        std::vector<const LoadedStage*> all;
        for (const auto& s : Normal()) all.push_back(&s);
        for (const auto& s : Daily()) all.push_back(&s);
        return all;
    }

    // Both numbers start at 1. A missing stage or sub-stage makes at() throw, which fails the
    // calling test instead of reading out of bounds.
    static const std::vector<StageTile>& Sub(int stage, int sub = 1) {
        return Normal().at(stage - 1).stage.subStages.at(sub - 1);
    }
};

TEST_F(StageFilesTest, EveryStageFolderHoldsWellFormedSubStagesNumberedFromOne) {
    // Enough numbered stages for all five rooms, with no gap in the stage numbers.
    ASSERT_GE(Normal().size(), 170u);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(StageData() / "Normal", ec)) {
        const std::string name = e.path().filename().string();
        // The length must be settled before the next line skips five characters, or a shorter name
        // would be read past its end.
        ASSERT_EQ(name.size(), 9u) << name;
        int n = std::atoi(name.c_str() + 5);
        // Formatting the parsed number again checks prefix and padding together: Stage0012 gives
        // 12 and matches, while Level0012 also gives 12 but does not.
        EXPECT_EQ(name, fmt::format("Stage{:04d}", n));
        EXPECT_LE(n, static_cast<int>(Normal().size())) << name << " lies beyond the numbered run";
    }
    for (const auto* s : All()) {
        EXPECT_TRUE(s->error.empty()) << s->name << ": " << s->error;
        EXPECT_FALSE(s->stage.subStages.empty()) << s->name;
    }
}

TEST_F(StageFilesTest, EveryKindAndTheCoinsComeInTriples) {
    for (const auto* s : All())
        for (size_t k = 0; k < s->stage.subStages.size(); ++k) {
            // Counted per sub-stage, since a triple cannot be completed across two boards. Coins
            // share the key (0, 1) and so form a group of their own.
            std::map<std::pair<int, int>, int> counts;
            for (const auto& t : s->stage.subStages[k]) ++counts[{t.eType, t.special}];
            for (const auto& [kind, n] : counts)
                EXPECT_EQ(n % 3, 0) << s->name << " sub-stage " << k + 1 << " eType " << kind.first << " special "
                                    << kind.second << " has " << n;
        }
}

TEST_F(StageFilesTest, TilesLieOnTheBoardMirroredAboutTheCentreWithoutClashes) {
    for (const auto* s : All())
        for (size_t k = 0; k < s->stage.subStages.size(); ++k) {
            const auto& tiles = s->stage.subStages[k];
            const std::string where = fmt::format("{} sub-stage {}", s->name, k + 1);
            std::set<std::tuple<int, float, float>> keys;
            for (size_t i = 0; i < tiles.size(); ++i) {
                const auto& t = tiles[i];
                EXPECT_TRUE(t.x >= -3.5f && t.x <= 3.5f && t.y >= -3.0f && t.y <= 5.0f)
                    << where << ": tile at (" << t.x << ", " << t.y << ") is off the board";
                // Keys are compared exactly here, which matters because Resolve returns the first
                // match and could never reach a second tile with the same key.
                EXPECT_TRUE(keys.insert({t.layer, t.x, t.y}).second) << where << ": two tiles share a key";
                for (size_t j = i + 1; j < tiles.size(); ++j)
                    if (tiles[j].layer == t.layer && Overlap(tiles[j], t)) {
                        EXPECT_NE(tiles[j].y, t.y) << where << ": same-layer tiles overlap side by side";
                    }
            }
            // Needs a second loop, because a mirror image may come later in the list than its
            // original. A tile at x 1.5 needs one at -1.5 with the same y and layer; a tile at x 0
            // is its own image.
            for (const auto& t : tiles)
                EXPECT_TRUE(keys.count({t.layer, t.x == 0 ? 0.0f : -t.x, t.y}))
                    << where << ": (" << t.x << ", " << t.y << ") on layer " << t.layer << " has no mirror image";
        }
}

TEST_F(StageFilesTest, ChainedPartnersPointAtEachOther) {
    for (const auto* s : All())
        for (const auto& tiles : s->stage.subStages)
            for (size_t i = 0; i < tiles.size(); ++i) {
                if (tiles[i].eChar != StageTile::CHAR_CHAINED) continue;
                const int p = tiles[i].pair;
                // Stops the test before a negative index is used below.
                ASSERT_GE(p, 0) << s->name;
                EXPECT_NE(p, static_cast<int>(i)) << s->name << ": a tile chained to itself";
                EXPECT_EQ(tiles[p].eChar, StageTile::CHAR_CHAINED) << s->name << ": partner is not chained";
                EXPECT_EQ(tiles[p].pair, static_cast<int>(i)) << s->name << ": partner points elsewhere";
            }
}

TEST_F(StageFilesTest, EveryLockHasAKeyThatIsNotLockedItself) {
    for (const auto* s : All())
        for (const auto& tiles : s->stage.subStages) {
            // Counts how many tiles name each lock. The related indices are in range because Read
            // rejects a key that names no tile.
            std::vector<int> keysOf(tiles.size(), 0);
            for (const auto& t : tiles)
                for (int r : t.related) {
                    EXPECT_EQ(tiles[r].eChar, StageTile::CHAR_LOCKED) << s->name << ": a related key names an unlocked tile";
                    EXPECT_NE(t.eChar, StageTile::CHAR_LOCKED) << s->name << ": a key is locked itself";
                    ++keysOf[r];
                }
            for (size_t i = 0; i < tiles.size(); ++i)
                if (tiles[i].eChar == StageTile::CHAR_LOCKED) {
                    EXPECT_GT(keysOf[i], 0) << s->name << ": a lock without a key";
                }
        }
}

TEST_F(StageFilesTest, EverySubStageCanBeEmptiedWhenTheTrayIsIgnored) {
    // Catches chained partners that cover each other and keys buried under their own lock.
    for (const auto* s : All())
        for (size_t k = 0; k < s->stage.subStages.size(); ++k)
            EXPECT_EQ(TilesLeftAfterPeeling(s->stage.subStages[k]), 0) << s->name << " sub-stage " << k + 1;
}

TEST_F(StageFilesTest, ChainedLockedAndCoinTilesStartOnTheirStages) {
    // Returns the number of the first stage with a matching tile, or 0 when none has one, which
    // fails each of the checks below.
    auto first = [&](auto has) {
        for (size_t s = 0; s < Normal().size(); ++s)
            for (const auto& tiles : Normal()[s].stage.subStages)
                for (const auto& t : tiles)
                    if (has(t)) return static_cast<int>(s) + 1;
        return 0;
    };
    EXPECT_EQ(first([](const StageTile& t) { return t.eChar == StageTile::CHAR_CHAINED; }), 4);
    EXPECT_EQ(first([](const StageTile& t) { return t.eChar == StageTile::CHAR_LOCKED; }), 14);
    const int coins = first([](const StageTile& t) { return t.IsCoin(); });
    EXPECT_GE(coins, 5);
    EXPECT_LE(coins, 8);
}

TEST_F(StageFilesTest, LessonStagesOfferTheirLessonTilesInFront) {
    std::vector<bool> none;
    auto front = [&](const std::vector<StageTile>& tiles, int i) {
        // Nothing is marked as gone, so this asks about the board as it stands at the start.
        none.assign(tiles.size(), false);
        return InFront(tiles, none, i);
    };
    // Lesson tiles are recognised by typeLocked, so fixing the kind of one more tile in a lesson
    // stage breaks the counts of three below.
    auto fixed = [](const std::vector<StageTile>& tiles) {
        std::vector<int> out;
        for (size_t i = 0; i < tiles.size(); ++i)
            if (tiles[i].typeLocked) out.push_back(static_cast<int>(i));
        return out;
    };
    // Sub reads only the first sub-stage by default, so the lesson checks cover the whole stage
    // only if there is just one.
    for (int stage : {1, 4, 14}) EXPECT_EQ(Normal().at(stage - 1).stage.subStages.size(), 1u) << "stage " << stage;

    // Stage 1: three plain tiles of one kind, in front, kept through the shuffle.
    const auto& s1 = Sub(1);
    auto basic = fixed(s1);
    ASSERT_EQ(basic.size(), 3u);
    for (int i : basic) {
        EXPECT_TRUE(front(s1, i));
        EXPECT_EQ(s1[i].eChar, StageTile::CHAR_NONE);
        EXPECT_EQ(s1[i].eType, s1[basic[0]].eType);
    }
    // Stage 4: a chained pair in front plus a third tile of the same kind.
    const auto& s4 = Sub(4);
    auto chained = fixed(s4);
    ASSERT_EQ(chained.size(), 3u);
    EXPECT_EQ(Count(s4, StageTile::CHAR_CHAINED) >= 2, true);
    int pairTiles = 0;
    for (int i : chained) {
        EXPECT_TRUE(front(s4, i));
        EXPECT_EQ(s4[i].eType, s4[chained[0]].eType);
        if (s4[i].eChar == StageTile::CHAR_CHAINED) {
            ++pairTiles;
            // The partner must be one of the three fixed tiles too; a chain leading out of the
            // lesson group would fail here.
            EXPECT_TRUE(std::count(chained.begin(), chained.end(), s4[i].pair));
        }
    }
    EXPECT_EQ(pairTiles, 2);
    // Stage 14: a locked tile in front whose key is in front too.
    const auto& s14 = Sub(14);
    bool shown = false;
    // Here k is the key and r the tile it opens. One such couple with both in front is enough, and
    // the key must be a plain tile.
    for (size_t k = 0; k < s14.size(); ++k)
        for (int r : s14[k].related)
            if (front(s14, static_cast<int>(k)) && front(s14, r) && s14[k].eChar == StageTile::CHAR_NONE) shown = true;
    EXPECT_TRUE(shown);
}

TEST_F(StageFilesTest, DifficultyGrowsFromAGentleStartToFullBoards) {
    const auto& s1 = Sub(1);
    EXPECT_GE(s1.size(), 9u);
    EXPECT_LE(s1.size(), 18u);
    EXPECT_LE(Layers(s1), 2);
    EXPECT_EQ(Kinds(s1), 3);
    int maxTiles = 0, maxKinds = 0;
    for (int stage = 1; stage <= 30; ++stage) {
        const auto& subs = Normal().at(stage - 1).stage.subStages;
        // Stages 1 and 4 already fall under the single sub-stage rule below 10, so the exemption
        // only has an effect for stage 14.
        const bool lesson = stage == 1 || stage == 4 || stage == 14;
        if (stage < 10) {
            EXPECT_EQ(subs.size(), 1u) << "stage " << stage;
        } else if (!lesson) {
            // Stages 10 to 24 need at least two sub-stages and stages 25 to 30 at least three.
            EXPECT_GE(subs.size(), stage >= 25 ? 3u : 2u) << "stage " << stage;
        }
        for (const auto& tiles : subs) {
            // The maxima are taken over stages 25 to 30 only, so one full board among them
            // satisfies the checks after the loop.
            if (stage >= 25) {
                maxTiles = std::max(maxTiles, static_cast<int>(tiles.size()));
                maxKinds = std::max(maxKinds, Kinds(tiles));
            }
            EXPECT_LE(tiles.size(), 120u) << "stage " << stage;
        }
    }
    EXPECT_GE(maxTiles, 90);
    // 12 is also the ceiling, as Read rejects any eType above 12 and Kinds leaves out the coins.
    EXPECT_EQ(maxKinds, 12);
    // Saw-tooth: each fifth stage outweighs the stage after it.
    auto total = [&](int stage) {
        size_t n = 0;
        for (const auto& tiles : Normal().at(stage - 1).stage.subStages) n += tiles.size();
        return n;
    };
    for (int stage : {5, 10, 20, 25}) EXPECT_GT(total(stage), total(stage + 1)) << "stage " << stage;
}

TEST_F(StageFilesTest, DailyLevelsFitTheirSixtyFiveSeconds) {
    for (const auto& s : Daily()) {
        const auto& subs = s.stage.subStages;
        EXPECT_GE(subs.size(), 1u) << s.name;
        EXPECT_LE(subs.size(), 2u) << s.name;
        int taps = 0;
        for (const auto& tiles : subs) {
            EXPECT_GE(tiles.size(), 18u) << s.name;
            EXPECT_LE(tiles.size(), 60u) << s.name;
            // A chained pair leaves the board with one tap, so half of the chained tiles are
            // subtracted: 27 tiles with 6 chained need 24 taps.
            taps += static_cast<int>(tiles.size()) - Count(tiles, StageTile::CHAR_CHAINED) / 2;
        }
        // One tap a second, plus the board drop of each sub-stage, well inside the clock.
        EXPECT_LE(taps + 2 * static_cast<int>(subs.size()), 55) << s.name;
    }
}
