// Stage loading: the stage number and its clamping, the replays after the last stage, sub-stages,
// the kind shuffle, the timing of the board build, the player funnel, stage files that cannot be
// played, and the review and interstitial questions of the level end.
#include "game/board/BoardFixture.h"

#include "core/World.h"
#include "board/IReviewPrompt.h"
#include "platform/Ads.h"
#include "platform/MemoryAdService.h"
#include "board/StageRecordValidator.h"
#include "common/PrefKeys.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>

using namespace tn;
using namespace boardtest;

namespace {

// The tests here write stage files and stored preferences first, then build the level scene, then
// drive the stage manager and read back the tile list, the busy flag, the on-screen message, the
// log and the logged events. The order matters because the stored stage number is put in range
// while the scene is made, so a preference written for that check must be in place before the
// build. A load goes on over many frames: tests either step the engine until the board is playable
// or look at the state halfway. A stage is picked with the forced setter where its number need not
// match an existing file, and the log is cleared just before the step whose lines are counted.
class StageLoadingTest : public BoardTest {};

// Stand-ins for what a cleared or lesson stage asks of the screens above the board: each hands the
// ask to the test's own function.
struct StageLoadingFakeReview : IReviewPrompt {
    // An empty std::function throws when called, so a test assigns this before it plugs the fake
    // in. The index it receives tells which of the review stages asked.
    std::function<bool(int)> open;
    bool OpenReviewPopup(int index) override { return open(index); }
};
struct StageLoadingFakeTutorial : IStageTutorial {
    // The result decides who ends the busy state: on true the load leaves the board busy and skips
    // its callback, on false the level starts as usual.
    std::function<bool(int)> play;
    bool PlayTutorial(int stage) override { return play(stage); }
};

// Kinds of the records as a sorted list of (kind, special) pairs.
std::vector<std::pair<int, int>> KindsOf(const std::vector<TileData>& records) {
    // Sorting drops the order but keeps duplicates, so two lists compare equal only if every kind
    // occurs equally often in both. The special type is part of the pair because a coin has kind
    // None and would otherwise look like any other tile without a kind.
    std::vector<std::pair<int, int>> kinds;
    for (const TileData& d : records) kinds.emplace_back(static_cast<int>(d.eType), static_cast<int>(d.eSpecialType));
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}

} // namespace

TEST_F(StageLoadingTest, StageIndexIsClampedToTheStagesThatExist) {
    WriteStages(200);
    PlayerPrefs::SetInt(PrefKeys::StageIndex, 999);
    BuildScene();
    // Two limits meet here: a stored number may be as high as the last stage + 1, but the number
    // read back stops at the last stage, so 999 gives 200 and not 201.
    EXPECT_EQ(sm->StageIndex(), 200) << "the stored number goes through the clamp at creation";

    struct Case {
        int written;
        int stored;
    };
    // Both ends are tried with the value on the limit and the one just past it: 1 and 0, 200 and
    // 201. This setter stops at 200 even though the stored preference may hold 201.
    const Case cases[] = {{0, 1}, {-5, 1}, {1, 1}, {137, 137}, {200, 200}, {201, 200}, {500, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        sm->SetStageIndex(c.written);
        EXPECT_EQ(sm->StageIndex(), c.stored);
    }
    // Later tests rely on this: they choose stages 11, 26 or 76 with a single stage file written,
    // which the clamping setter would turn into 1.
    sm->ForceSetStageIndex(500);
    EXPECT_EQ(sm->StageIndex(), 500) << "the forced write does not clamp";
}

// The stored "StageIndex" is put in range with a warning when the level scene is made: below 1 it
// reads 1, past the last stage + 1 it reads the last + 1 (every stage cleared: the replay rule),
// and a value that is not a whole number is removed, as if never written.
TEST_F(StageLoadingTest, AStoredStageOutOfRangeIsPutRightWithAWarning) {
    WriteStages(20);
    struct Case {
        const char* what;
        std::function<void()> store;
        std::optional<int> stored;  // afterwards; none: the key is gone
        int stage;                  // the stage number the level goes by
        bool replay;
        bool warns;
    };
    // With 20 stages the highest legal value is 21, which passes without a warning although the
    // level goes by 20. 2147483647 is the largest int, so a range check that added one to the
    // stored value would overflow. The text "12" is removed like "twelve": what counts is the
    // stored type, not whether the text could be read as a number.
    const Case cases[] = {
        {"0", [] { PlayerPrefs::SetInt(PrefKeys::StageIndex, 0); }, 1, 1, false, true},
        {"-7", [] { PlayerPrefs::SetInt(PrefKeys::StageIndex, -7); }, 1, 1, false, true},
        {"1", [] { PlayerPrefs::SetInt(PrefKeys::StageIndex, 1); }, 1, 1, false, false},
        {"the last", [] { PlayerPrefs::SetInt(PrefKeys::StageIndex, 20); }, 20, 20, false, false},
        {"the last + 1", [] { PlayerPrefs::SetInt(PrefKeys::StageIndex, 21); }, 21, 20, true, false},
        {"far past the last", [] { PlayerPrefs::SetInt(PrefKeys::StageIndex, 2147483647); }, 21, 20, true, true},
        {"text", [] { PlayerPrefs::SetString(PrefKeys::StageIndex, "twelve"); }, std::nullopt, 1, false, true},
        {"a number as text", [] { PlayerPrefs::SetString(PrefKeys::StageIndex, "12"); }, std::nullopt, 1, false, true},
        {"absent", [] { PlayerPrefs::DeleteKey(PrefKeys::StageIndex); }, std::nullopt, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.store();
        // The warning is written while the scene is made, so the log is emptied right before that;
        // a line left from the previous case would otherwise count for this one.
        log.Clear();
        BuildScene();
        if (c.stored) {
            // The default of -100 is not among the expected values, so a key that went missing
            // cannot pass as a correct one.
            EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::StageIndex, -100), *c.stored);
        } else {
            EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::StageIndex));
        }
        EXPECT_EQ(sm->StageIndex(), c.stage);
        // The stage number alone cannot tell the two states apart: stored 20 and stored 21 both
        // read as stage 20, and only the second is a replay.
        EXPECT_EQ(sm->IsLastStageCleared(), c.replay);
        EXPECT_EQ(LogMentions(log, "\"StageIndex\""), c.warns) << testing::PrintToString(log.Problems());
        // The range check runs once per scene, so each case needs a scene of its own and the old
        // one is taken down first.
        tn::Engine::Shutdown();
    }
}

// An install whose stages cannot be found has no last stage: the player's progress is kept.
TEST_F(StageLoadingTest, WithNoStagesFoundTheStoredStageIsKept) {
    PlayerPrefs::SetInt(PrefKeys::StageIndex, 500);
    BuildScene();
    // This secures the premise of the test: had the count been 500 or more, the stored number
    // would be kept for another reason.
    ASSERT_EQ(Util::GetMapCount(), 0);
    // Putting 500 in range against a count of 0 would leave 1 and lose the player's progress.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::StageIndex, 0), 500);
    EXPECT_FALSE(LogMentions(log, "\"StageIndex\"")) << testing::PrintToString(log.Problems());
}

TEST_F(StageLoadingTest, AfterTheLastStageALaterStageIsReplayedWithAllItsSubStages) {
    // The sub-stages have 3 and 6 tiles, so the size of the tile list shows which of the two files
    // was loaded.
    for (int s = 1; s <= 100; ++s) WriteStage(s, {Row(3, 1), Row(6, 2)});
    // 101 is the last stage + 1, the stored form of "every stage cleared".
    PlayerPrefs::SetInt(PrefKeys::StageIndex, 101);
    BuildScene();
    ASSERT_TRUE(sm->IsLastStageCleared());
    ASSERT_EQ(sm->StageIndex(), 100);

    std::set<int> replayed;
    // The number of rounds has to be large for all 28 stages to turn up. For even, independent
    // picks the chance of missing one given stage is (27/28)^300, about 2 in 100000.
    for (int level = 0; level < 300; ++level) {
        // The previous round ended on sub-stage 2, so the index goes back to 1 before a new level
        // is loaded.
        sm->subStageIndex = 1;
        sm->LoadStage(false, nullptr);
        const int stage = sm->loadedStageNumber();
        replayed.insert(stage);
        ASSERT_EQ(gm->tileList.size(), 3u);
        ASSERT_TRUE(sm->TryLoadNextSubStage(true));
        // True marks the load as a continuation of the same level. The replayed stage must then be
        // kept; a fresh pick here would mix sub-stages of two different stages.
        sm->LoadStage(true, nullptr);
        ASSERT_EQ(sm->loadedStageNumber(), stage) << "the second sub-stage comes from the same stage";
        ASSERT_EQ(gm->tileList.size(), 6u);
    }
    // The set is sorted, so its ends are the lowest and highest stage seen. 97 - 70 + 1 = 28, so a
    // size of 28 between these ends leaves no gaps.
    EXPECT_EQ(*replayed.begin(), 70);
    EXPECT_EQ(*replayed.rbegin(), 97);
    EXPECT_EQ(replayed.size(), 28u) << "every stage of 70 ... 97 comes up";
    EXPECT_EQ(sm->StageIndex(), 100) << "a replay does not change the stage number";
}

TEST_F(StageLoadingTest, WithTwoStagesTheFirstIsReplayed) {
    WriteStages(2);
    PlayerPrefs::SetInt(PrefKeys::StageIndex, 3);
    BuildScene();
    // Repeating the load shows that the choice is steady and does not fall on stage 2 now and
    // then.
    for (int level = 0; level < 5; ++level) {
        sm->LoadStage(false, nullptr);
        EXPECT_EQ(sm->loadedStageNumber(), 1);
        EXPECT_EQ(sm->loadedStageFolder(), "StageData/Normal/Stage0001");
    }
}

TEST_F(StageLoadingTest, ClearingASubStageLoadsTheNextUntilTheLast) {
    // The rows grow by three tiles, so sub-stage n has 3 * n tiles and a wrong or repeated file
    // shows in the count.
    WriteStage(1, {Row(3, 1), Row(6, 2), Row(9, 3)});
    InGameScene::Register();  // the clear screen among the scene's popups
    BuildScene();
    StartLevel();
    EXPECT_EQ(sm->subStageCount, 3);
    for (int sub = 1; sub <= 3; ++sub) {
        SCOPED_TRACE(sub);
        ASSERT_EQ(sm->subStageIndex, sub);
        ASSERT_EQ(gm->tileList.size(), static_cast<size_t>(3 * sub)) << "sub-stage file " << sub;
        ClearBoardByKind();
        if (sub < 3) {
            // The load starts some frames after the board is cleared. Waiting for it to begin
            // comes first, since the wait for a playable board could otherwise end at once on the
            // old, empty one.
            ASSERT_TRUE(Engine::RunUntil([this] { return sm->IsLoading(); }, 120)) << "the next sub-stage drops in";
            ASSERT_TRUE(RunUntilPlayable());
        }
    }
    ASSERT_TRUE(Engine::RunUntil([this] { return ui->GetUI("LevelClear")->IsShown(); }, 200)) << "after the last";
    EXPECT_EQ(sm->subStageIndex, 1) << "back to the first after the last";
    EXPECT_EQ(events.Count(events.analytics, "LevelClear"), 3) << "once for each cleared board";

    StageManager& s = *sm;
    // The stage has three sub-stages, so at index 3 there is no next one: the call returns false
    // and sets the index back to 1.
    s.subStageIndex = 3;
    EXPECT_FALSE(s.TryLoadNextSubStage(true));
    EXPECT_EQ(s.subStageIndex, 1);
    s.subStageIndex = 2;
    // Without the advance the call only answers whether the level goes on, and index 2 of 3 still
    // does.
    EXPECT_TRUE(s.TryLoadNextSubStage(false));
    EXPECT_EQ(s.subStageIndex, 2) << "no advance asked, nothing changes";
}

TEST_F(StageLoadingTest, TheKindShuffleKeepsEveryKindCountAndTheLockedTiles) {
    std::vector<TileData> records;
    // This lays a grid of 6 columns and 5 rows. i / 3 % 5 is read as (i / 3) % 5, so kinds 1 to 5
    // come in runs of three: i = 13 gives 13 / 3 = 4, then 4 % 5 = 4, kind 5.
    for (int i = 0; i < 30; ++i) {
        TileData d = Tile(static_cast<float>(i % 6), static_cast<float>(i / 6), i % 3, static_cast<eTile>(1 + i / 3 % 5));
        // Tiles 0, 7, 14, 21 and 28 are locked to their kind.
        d.isPosLocked_Type = i % 7 == 0;
        // Tiles 4, 14 and 24 become coins. Tile 14 is also locked, so the test covers a coin that
        // has to stay where it is.
        if (i % 10 == 4) {
            d.eType = eTile::None;
            d.eSpecialType = eSpecialTile::Coin;
        }
        // The obstacle belongs to the place and not to the kind, so it must stay put while kinds
        // move across chained and plain tiles.
        d.eChar = i % 4 == 0 ? eCharacteristic::Chained : eCharacteristic::None;
        records.push_back(d);
    }
    WriteStages(1);
    BuildScene();
    std::vector<TileData> shuffled = records;
    sm->ShuffleUnLockedTiles(shuffled);
    EXPECT_EQ(KindsOf(shuffled), KindsOf(records)) << "the same kinds, counts included";
    int moved = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(shuffled[i].pos, records[i].pos);
        EXPECT_EQ(shuffled[i].layer, records[i].layer);
        EXPECT_EQ(shuffled[i].eChar, records[i].eChar);
        if (records[i].isPosLocked_Type) {
            EXPECT_EQ(shuffled[i].eType, records[i].eType) << "a locked tile shows the kind in the file";
            EXPECT_EQ(shuffled[i].eSpecialType, records[i].eSpecialType);
        }
        // The comparison adds 0 or 1. A shuffle may hand a tile the kind it had before, so the
        // check below asks for more than 5 changes among the 25 unlocked tiles and not for a
        // change on each.
        moved += shuffled[i].eType != records[i].eType;
    }
    EXPECT_GT(moved, 5) << "the unlocked kinds were redistributed";
}

TEST_F(StageLoadingTest, TheBoardBuildTakesOneIntervalPerTileAndAFallDuringWhichTouchesAreIgnored) {
    WriteStage(1, {Row(60, 4)});
    BuildScene();

    // At 60 frames a second each 0.015 s interval is one frame: 59 intervals, then the 1 s fall.
    sm->LoadStage(false, nullptr);
    int frames = 0;
    // The limit of 500 frames lies well above the expected 119, so a busy flag that never clears
    // fails the test instead of hanging it.
    while (ui->IsAnyActing() && frames < 500) {
        Engine::Step();
        ++frames;
    }
    EXPECT_EQ(frames, 59 + 60);

    // With frames of 1/1024 s every wait ends on the first frame at or after it: 16 frames for an
    // interval, 1024 for the fall; the times are exact in binary.
    constexpr float dt = 1.0f / 1024.0f;
    sm->LoadStage(false, nullptr);
    ASSERT_EQ(gm->tileList.size(), 60u);
    EXPECT_TRUE(ui->IsAnyActing());
    const TileBase* first = gm->tileList.front();
    EXPECT_FLOAT_EQ(first->transform()->position().y, first->tileData->pos.y + 15) << "dropped from 15 above";
    const double start = Time::time();
    // 0.015 s is 15.36 frames of 1/1024 s, hence the 16. In all 59 * 16 + 1024 = 1968 frames, or
    // 1.921875 s, which a double holds exactly; that is why the measured time can be compared
    // without a tolerance.
    const double expected = 59 * 16 * double(dt) + 1024 * double(dt);
    bool tappedWhileBusy = false;
    while (ui->IsAnyActing() && Time::time() - start < expected + 0.1) {
        // The first tile lands about 1 s after the start and the build ends at about 1.92 s. At
        // 1.5 s the tile is thus at its final place while the board is still busy, so a tap that
        // takes nothing was ignored and did not miss.
        if (!tappedWhileBusy && Time::time() - start > 1.5) {
            Input::QueueTap(ScreenOf(first->tileData->pos));  // the first tile has landed by now
            tappedWhileBusy = true;
        }
        Engine::Step(dt);
    }
    EXPECT_DOUBLE_EQ(Time::time() - start, expected) << "59 intervals of 0.015 s and one fall of 1 s";
    EXPECT_TRUE(tappedWhileBusy);
    EXPECT_TRUE(checker->gatheredTileList.empty()) << "the tap during the build took nothing";
    for (const TileBase* t : gm->tileList) EXPECT_FLOAT_EQ(t->transform()->position().y, t->tileData->pos.y);

    // The same position now works, which shows that the earlier tap was aimed correctly and was
    // refused because of the busy state.
    TapWorld(first->tileData->pos);
    EXPECT_EQ(checker->gatheredTileList.size(), 1u) << "once playable, the same tap takes the tile";
}

TEST_F(StageLoadingTest, TheBoardIsBuiltInOrderOfXThenLayerWithFileKeys) {
    // The records are out of order on purpose for the sort: at x = -1 layer 1 stands before layer
    // 0, while the two tiles at x = 1 on layer 0 are equal for it and have to keep their file
    // order.
    std::vector<TileData> tiles = {Tile(1, 0, 0, eTile::Tile_01), Tile(-1, 0, 1, eTile::Tile_01),
                                   Tile(1, 1, 0, eTile::Tile_01), Tile(-1, 0, 0, eTile::Tile_02),
                                   Tile(2, 3, 2, eTile::Tile_02), Tile(1, 2, 1, eTile::Tile_02)};
    WriteStage(1, {tiles});
    BuildScene();
    StartLevel();
    std::vector<std::tuple<float, float, int>> order;
    for (const TileBase* t : gm->tileList) order.emplace_back(t->tileData->pos.x, t->tileData->pos.y, t->tileData->layer);
    const std::vector<std::tuple<float, float, int>> expected = {
        {-1, 0, 0}, {-1, 0, 3}, {1, 0, 0}, {1, 1, 0}, {1, 2, 3}, {2, 3, 6}};
    EXPECT_EQ(order, expected) << "by x, then layer (x3), file order among equals";
    // The tile data holds the layer times three, but look-ups go by the layer in the file, so 6 is
    // divided back to 2.
    for (const auto& [x, y, layer] : expected) EXPECT_NE(TileAt(layer / 3, x, y), nullptr) << "keyed by the file layer";
    // The tile at x 2, y 3 is on file layer 2, so asking for layer 1 at the same place must find
    // nothing.
    EXPECT_EQ(TileAt(1, 2, 3), nullptr);
}

TEST_F(StageLoadingTest, EachHigherLevelIsReportedOnceToThePlayerFunnel) {
    WriteStages(40);
    // The stored value is the highest level already reported. Stage 6 is one above it, so this
    // load is due for a report.
    PlayerPrefs::SetInt(PrefKeys::EnterLogged, 5);
    PlayerPrefs::SetInt(PrefKeys::StageIndex, 6);
    BuildScene();
    sm->LoadStage(false, nullptr);
    const LoggedEvent* funnel = events.Last("PlayerFunnel");
    ASSERT_NE(funnel, nullptr);
    // The step reported is one below the stage entered: entering stage 6 logs step 5, while the
    // preference moves on to 6.
    EXPECT_EQ(funnel->params.at("Funnel_Level"), "5");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::EnterLogged), 6);
    ASSERT_EQ(events.attribution.size(), 1u);
    EXPECT_EQ(events.attribution[0].name, "player_funnel_5") << "the funnel's own attribution event only";

    sm->LoadStage(false, nullptr);
    EXPECT_EQ(events.Count(events.analytics, "PlayerFunnel"), 1) << "entering level 6 again logs nothing";

    // Stage 35 is above the stored 31, so the once-per-level rule would let a report through; it
    // is the limit of 30 that keeps it quiet.
    PlayerPrefs::SetInt(PrefKeys::EnterLogged, 31);
    sm->ForceSetStageIndex(35);
    sm->LoadStage(false, nullptr);
    EXPECT_EQ(events.Count(events.analytics, "PlayerFunnel"), 1) << "steps above 30 are not reported";
}

TEST_F(StageLoadingTest, AStageThatCannotBePlayedEndsOnAnEmptyBoardWithAMessage) {
    struct Case {
        const char* name;
        int subStage;
        const char* logged;  // named in the log line
    };
    const Case cases[] = {
        {"empty folder", 1, "StageData/Normal/Stage0001"},
        {"missing sub-stage file", 2, "StageData/Normal/Stage0003/2"},
        {"unreadable file", 1, "StageData/Normal/Stage0004/1"},
        {"no tiles", 1, "StageData/Normal/Stage0005/1"},
    };
    std::filesystem::create_directories(stages / NormalFolder(1));
    WriteStage(2, {Row(3, 1)});
    // Files 1 and 3 exist without file 2, so the gap lies in the middle of the stage and is met
    // only on going on to the second sub-stage.
    WriteSubStage(NormalFolder(3), 1, Row(3, 1));
    WriteSubStage(NormalFolder(3), 3, Row(3, 1));
    // The text breaks off inside a value and fails in the JSON parser. The next file is valid JSON
    // and fails only because its list is empty.
    stages.Write(NormalFolder(4) + "/1.json", "{\"TileDatas\": [ {\"pos\": ");
    stages.Write(NormalFolder(5) + "/1.json", "{\"TileDatas\": []}");
    BuildScene();

    // These line up with the cases by index. Stage 2 is left out because it is the playable one
    // used at the end.
    const int stageOf[] = {1, 3, 4, 5};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        log.Clear();
        sm->ForceSetStageIndex(stageOf[i]);
        sm->subStageIndex = c.subStage;
        // Sub-stage 2 is loaded as a continuation, the way the game reaches it after a cleared
        // board.
        sm->LoadStage(c.subStage > 1, nullptr);
        Engine::RunFrames(3);
        EXPECT_TRUE(LogMentions(log, c.logged));
        EXPECT_NE(sm->lastLoadError.find(c.logged), std::string::npos);
        EXPECT_FALSE(ui->IsAnyActing()) << "nothing is left busy";
        EXPECT_FALSE(sm->IsLoading());
        EXPECT_TRUE(gm->tileList.empty());
        EXPECT_EQ(ui->shownMessage(), "This level could not be loaded");
        // With the busy flag down touches are accepted again, so a tap on the empty board must be
        // harmless too.
        TapWorld({-3, -3});
        EXPECT_TRUE(checker->gatheredTileList.empty());
    }

    // A playable stage loads normally afterwards.
    sm->ForceSetStageIndex(2);
    sm->subStageIndex = 1;
    StartLevel();
    EXPECT_EQ(gm->tileList.size(), 3u);
    EXPECT_EQ(ui->shownMessage(), "");
    // A successful load also clears the error text, so a failure does not linger into the next
    // level.
    EXPECT_TRUE(sm->lastLoadError.empty());
}

TEST_F(StageLoadingTest, TheReviewPromptComesAtStages26And76OncePerLoadedStage) {
    WriteStages(1);
    BuildScene();
    std::vector<int> opened;
    StageLoadingFakeReview review;
    review.open = [&opened](int index) {
        opened.push_back(index);
        return true;
    };
    Uplink<IReviewPrompt>::Plug(&review);
    Predefined::Review_Enabled = true;

    sm->ForceSetStageIndex(26);
    EXPECT_TRUE(sm->ExposeReviewPopup());
    EXPECT_FALSE(sm->ExposeReviewPopup()) << "once per loaded stage";
    // Loading the stage data is enough to allow the prompt again; no board has to be built for it.
    sm->MapDataLoad();
    EXPECT_TRUE(sm->ExposeReviewPopup()) << "a new stage load allows it again";
    sm->ForceSetStageIndex(76);
    sm->MapDataLoad();
    EXPECT_TRUE(sm->ExposeReviewPopup());
    // The index passed on counts the review stages from 0: stage 26 asked twice with 0 and stage
    // 76 once with 1. The refused second call added nothing.
    EXPECT_EQ(opened, (std::vector<int>{0, 0, 1}));

    sm->ForceSetStageIndex(27);
    sm->MapDataLoad();
    EXPECT_FALSE(sm->ExposeReviewPopup());
    sm->ForceSetStageIndex(26);
    // The data is loaded again before each refusal below, so the once-per-load rule cannot be what
    // refuses; the missing network and then the accepted review are tested by themselves.
    sm->MapDataLoad();
    Network::SetReachable(false);
    EXPECT_FALSE(sm->ExposeReviewPopup());
    Network::SetReachable(true);
    PlayerPrefs::SetInt(PrefKeys::ReviewCount, 1);
    sm->MapDataLoad();
    EXPECT_FALSE(sm->ExposeReviewPopup()) << "never once the review was accepted";
    // The count is still 3, so the refused calls did not reach the popup at all.
    EXPECT_EQ(opened.size(), 3u);
}

TEST_F(StageLoadingTest, InterstitialsAfterAClearFollowLevelCountAndTimer) {
    WriteStages(1);
    auto fake = std::make_unique<MemoryAdService>();
    // The plain pointer is taken before the service is moved into the ad manager, which owns it
    // from then on; afterwards the unique_ptr is empty.
    MemoryAdService* ads = fake.get();
    Ads::Set(std::move(fake));
    BuildScene();
    // Each interstitial the ad manager puts up is closed at once, so the next can show.
    int shown = 0;
    // Only the shows added since the last call are visited, and the running total is returned. It
    // has to be called after a show, because an ad left open would hold back the next one.
    auto count = [&] {
        for (; shown < static_cast<int>(ads->shows.size()); ++shown) {
            EXPECT_EQ(ads->shows[static_cast<size_t>(shown)].placement, "GameCleared");
            ads->Close(false);
        }
        return shown;
    };
    Predefined::Interstitial_Clear_Enabled = true;
    Predefined::Interstitial_Clear_PlayableLevel = 10;
    Predefined::Interstitial_Clear_Count_AdPlayInterval = 3;
    Predefined::Interstitial_Clear_Timer_AdPlayInterval = 100;

    sm->ForceSetStageIndex(10);
    // The limit itself does not count as above it: stage 10 with a playable level of 10 neither
    // asks nor counts.
    EXPECT_FALSE(sm->CheckAdsOnClearStage());
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::PlayCount), 0) << "levels up to the playable one count nothing";
    sm->ForceSetStageIndex(11);
    EXPECT_TRUE(sm->CheckAdsOnClearStage()) << "the first one, ignoring the timer";
    EXPECT_EQ(count(), 1);

    sm->ForceSetStageIndex(12);
    // The first ad left the count at 0, so these two checks bring it to 1 and 2, below the
    // interval of 3.
    EXPECT_FALSE(sm->CheckAdsOnClearStage());
    EXPECT_FALSE(sm->CheckAdsOnClearStage());
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::PlayCount), 2);
    // True means that an ad was asked for and not that one appeared: the count has reached 3, but
    // the 100 s since the first ad have not passed.
    EXPECT_TRUE(sm->CheckAdsOnClearStage()) << "the third check asks";
    EXPECT_EQ(count(), 1) << "but the timer has not run out";
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::PlayCount), 3) << "kept until one is shown";

    // 101 s is just past the interval of 100. The count was kept at 3, so the very next check can
    // show the ad and does not need three more clears.
    Clock::Set(kWednesday.AddSeconds(101));
    EXPECT_TRUE(sm->CheckAdsOnClearStage());
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::PlayCount), 0);
    EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::LastAdPlayedDateTime), kWednesday.AddSeconds(101).ToString());

    ui->gameData.isSkipAds = true;
    EXPECT_FALSE(sm->CheckAdsOnClearStage()) << "never with the ad-free state";
}

TEST_F(StageLoadingTest, TutorialStagesKeepTheBoardBusyOnlyWhenATutorialStarts) {
    WriteStages(14);
    BuildScene();
    int callbacks = 0;
    std::vector<int> asked;
    StageLoadingFakeTutorial tutorial;
    tutorial.play = [&asked](int stage) {
        asked.push_back(stage);
        return stage != 4;  // as if the chained tutorial could not start
    };
    Uplink<IStageTutorial>::Plug(&tutorial);
    // Stages 1 and 14 start a tutorial, stage 4 asks but is turned down, and stage 2 has none and
    // must not ask.
    for (int stage : {1, 4, 14, 2}) {
        SCOPED_TRACE(stage);
        sm->ForceSetStageIndex(stage);
        sm->LoadStage(false, [&callbacks] { ++callbacks; });
        RunSeconds(2.5f);
        // Inside the loop this name hides the fake of the same name.
        const bool tutorial = stage == 1 || stage == 14;
        EXPECT_EQ(ui->IsAnyActing(), tutorial) << "the tutorial clears the flag itself";
        // The fake never ends its tutorial, so the flag is cleared by hand; otherwise the next
        // stage would begin busy and its check would prove nothing.
        ui->SetIsAnyActing(false, "StageLoadingTest");
    }
    EXPECT_EQ(asked, (std::vector<int>{1, 4, 14}));
    // The two calls come from stage 4, where the tutorial did not start, and from stage 2, which
    // has none.
    EXPECT_EQ(callbacks, 2) << "the callback runs unless a tutorial started";

    Uplink<IStageTutorial>::Unplug(&tutorial);
    sm->ForceSetStageIndex(1);
    StartLevel();
    EXPECT_FALSE(ui->IsAnyActing()) << "without a tutorial, stage 1 plays like any other";
}

TEST_F(StageLoadingTest, TheStageNumberIsStoredWhenTheAppGoesToTheBackground) {
    WriteStages(10);
    PlayerPrefs::SetInt(PrefKeys::StageIndex, 5);
    BuildScene();
    // The forced write changes the running number and leaves the preference alone; it is the pause
    // that stores it. Since 7 is above the stored 5 it is written, while the 3 below is not.
    sm->ForceSetStageIndex(7);
    World::BroadcastPause(true);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::StageIndex), 7);
    sm->ForceSetStageIndex(3);
    World::BroadcastPause(true);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::StageIndex), 7) << "never lowered";
}

namespace {

// The problems the stage loader reported (the fixture's missing art reports too).
std::vector<std::string> StageLines(const tn::test::LogCapture& log) {
    std::vector<std::string> lines;
    // Stage paths begin with this folder, so lines about anything else do not disturb the counts.
    for (const std::string& l : log.Problems())
        if (l.find("StageData/") != std::string::npos) lines.push_back(l);
    return lines;
}

// A stage file written as text, so a test can put any value in any field: three free tiles in a
// row, the one at index 2 changed by `edit`.
std::string RowText(const std::function<void(nlohmann::ordered_json& tiles)>& edit) {
    nlohmann::ordered_json tiles = nlohmann::ordered_json::array();
    // The three tiles share one kind and so make a valid triple. They are turned into JSON by the
    // game's own writer, so a refused file differs from a loadable one by the edit alone.
    for (int i = 0; i < 3; ++i) tiles.push_back(JsonUtility::ToJsonValue(Tile(static_cast<float>(i) - 1, 0, 0, eTile::Tile_01)));
    // The edit gets the whole array and not just one tile, so a case can also remove a tile or
    // replace it with something that is no object.
    edit(tiles);
    return nlohmann::ordered_json{{"TileDatas", tiles}}.dump();
}

} // namespace

TEST_F(StageLoadingTest, ABadRecordRefusesTheWholeSubStageNamingFileIndexAndField) {
    using J = nlohmann::ordered_json;
    struct Case {
        const char* name;
        std::function<void(J&)> edit;
        const char* named;  // "tile N field 'F'"
    };
    // Several values would look valid after a careless conversion: 4294967296 is 2^32 and becomes
    // 0 when cut to 32 bits, 1e39 is above the largest float of about 3.4e38, and layer 1000000000
    // times three no longer fits an int. The numbers in the expected text count from 0, so "tile
    // 2" is the third tile. The triple cases name a kind and no tile, because no single record is
    // at fault.
    const Case cases[] = {
        {"kind beyond the last", [](J& t) { t[2]["eType"] = 13; }, "tile 2 field 'eType'"},
        {"negative kind", [](J& t) { t[2]["eType"] = -1; }, "tile 2 field 'eType'"},
        {"special type beyond Coin", [](J& t) { t[2]["eSpecialType"] = 2; }, "tile 2 field 'eSpecialType'"},
        {"obstacle between the members", [](J& t) { t[2]["eChar"] = 3; }, "tile 2 field 'eChar'"},
        {"obstacle zero", [](J& t) { t[2]["eChar"] = 0; }, "tile 2 field 'eChar'"},
        {"x too large for a float", [](J& t) { t[2]["pos"]["x"] = 1e39; }, "tile 2 field 'pos.x'"},
        {"y beyond 1000 units", [](J& t) { t[2]["pos"]["y"] = -1000.5; }, "tile 2 field 'pos.y'"},
        {"layer whose draw order overflows", [](J& t) { t[2]["layer"] = 1000000000; }, "tile 2 field 'layer'"},
        {"layer beyond 32 bits", [](J& t) { t[2]["layer"] = 4294967296LL; }, "tile 2 field 'layer'"},
        {"layer as a string", [](J& t) { t[2]["layer"] = "2"; }, "tile 2 field 'layer'"},
        {"layer as a fraction", [](J& t) { t[2]["layer"] = 1.5; }, "tile 2 field 'layer'"},
        {"kind as a string", [](J& t) { t[2]["eType"] = "Tile_01"; }, "tile 2 field 'eType'"},
        {"position as a number", [](J& t) { t[2]["pos"] = 5; }, "tile 2 field 'pos'"},
        {"x as a string", [](J& t) { t[2]["pos"]["x"] = "1"; }, "tile 2 field 'pos.x'"},
        {"pair key as a number", [](J& t) { t[2]["pairKey"] = 0; }, "tile 2 field 'pairKey'"},
        {"pair layer as a fraction", [](J& t) { t[2]["pairKey"]["pairLayer"] = 0.5; }, "tile 2 field 'pairKey.pairLayer'"},
        {"flag as a number", [](J& t) { t[2]["isPosLocked_Type"] = 1; }, "tile 2 field 'isPosLocked_Type'"},
        {"colour as a string", [](J& t) { t[2]["pairColor"]["r"] = "red"; }, "tile 2 field 'pairColor.r'"},
        {"related list as an object", [](J& t) { t[2]["relatedTileKeyList"] = J::object(); }, "tile 2 field 'relatedTileKeyList'"},
        {"related key as a number", [](J& t) { t[2]["relatedTileKeyList"] = J::array({7}); }, "tile 2 field 'relatedTileKeyList[0]'"},
        {"tile as a number", [](J& t) { t[2] = 3; }, "tile 2"},
        {"lock that nothing opens", [](J& t) { t[2]["eChar"] = 4; }, "tile 2 field 'eChar'"},
        {"a kind one short of a triple", [](J& t) { t.erase(2); }, "kind Tile_01: 2 of the 2 tiles"},
        {"a kind of one tile", [](J& t) { t[2]["eType"] = 2; }, "kind Tile_01: 2 of the 3 tiles"},
        {"lock opened only by itself",
         [](J& t) {
             t[2]["eChar"] = 4;
             t[2]["relatedTileKeyList"] = J::array({t[2]["pairKey"]});
             // The pair key is copied for its shape and then given the tile's own position, so the
             // only key that could open the lock belongs to the locked tile itself. The tile could
             // never be taken, and the load has to refuse it.
             t[2]["relatedTileKeyList"][0]["pairPos"] = t[2]["pos"];
         },
         "tile 2 field 'eChar'"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        stages.Write(NormalFolder(static_cast<int>(i) + 1) + "/1.json", RowText(cases[i].edit));
    WriteStage(static_cast<int>(std::size(cases)) + 1, {Row(3, 1)});
    BuildScene();

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        log.Clear();
        sm->ForceSetStageIndex(static_cast<int>(i) + 1);
        sm->LoadStage(false, nullptr);
        Engine::RunFrames(3);
        const std::vector<std::string> lines = StageLines(log);
        // One bad record must give one line: not one per frame and not a second one from a later
        // check on the same file.
        ASSERT_EQ(lines.size(), 1u) << "one line for the refused sub-stage";
        const std::string& line = lines[0];
        EXPECT_NE(line.find(NormalFolder(static_cast<int>(i) + 1) + "/1"), std::string::npos) << line;
        EXPECT_NE(line.find(c.named), std::string::npos) << line;
        EXPECT_TRUE(gm->tileList.empty()) << "nothing of it is half loaded";
        EXPECT_FALSE(ui->IsAnyActing());
        // Searching backwards from position 0 can match only at the start, so this tests how the
        // message begins and lets more text follow.
        EXPECT_EQ(ui->shownMessage().rfind("This level could not be loaded", 0), 0u) << ui->shownMessage();
    }

    sm->ForceSetStageIndex(static_cast<int>(std::size(cases)) + 1);
    log.Clear();
    StartLevel();
    EXPECT_EQ(gm->tileList.size(), 3u) << "the same records without the fault load";
    EXPECT_FALSE(LogMentions(log, "sub-stage file")) << ::testing::PrintToString(log.Problems());
}

// 77 tiles of kinds in triples: the last kind has two, which could never pop.
TEST_F(StageLoadingTest, AStageWhoseKindsCannotAllMakeTriplesIsRefusedAtLoad) {
    // 77 tiles are 25 triples and 2 left over. With 12 kinds taken in turn, the triples numbered
    // 1, 13 and 25 from 0 are Tile_02, which gives 3 + 3 + 2 = 8 tiles.
    WriteStage(1, {Row(77, 12)});
    WriteStage(2, {Row(78, 12)});
    BuildScene();
    sm->ForceSetStageIndex(1);
    sm->LoadStage(false, nullptr);
    Engine::RunFrames(3);
    const std::vector<std::string> lines = StageLines(log);
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(log.Problems());
    EXPECT_NE(lines[0].find("sub-stage file '" + NormalFolder(1) + "/1"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("refused: field 'TileDatas' kind Tile_02: 8 of the 77 tiles, not a multiple of three"),
              std::string::npos)
        << lines[0];
    EXPECT_TRUE(gm->tileList.empty()) << "no board that could never be cleared";
    EXPECT_FALSE(ui->IsAnyActing());
    EXPECT_EQ(ui->shownMessage().rfind("This level could not be loaded", 0), 0u) << ui->shownMessage();

    log.Clear();
    // The 78th tile brings Tile_02 to 9, so each kind is now a multiple of three and the stage is
    // accepted.
    sm->ForceSetStageIndex(2);
    StartLevel();
    EXPECT_EQ(gm->tileList.size(), 78u) << "one more tile makes the last triple";
    EXPECT_TRUE(StageLines(log).empty()) << ::testing::PrintToString(log.Problems());
}

TEST_F(StageLoadingTest, AKeyThatNamesNoTileIsReportedOnceAndKeepsItsMeaning) {
    std::vector<TileData> tiles = {Tile(-1, 0, 0, eTile::Tile_01), Tile(0, 0, 0, eTile::Tile_01, eCharacteristic::Chained),
                                   Tile(1, 0, 0, eTile::Tile_01, eCharacteristic::Locked), Tile(0, 2, 1, eTile::Tile_02),
                                   Tile(1, 2, 1, eTile::Tile_02), Tile(2, 2, 1, eTile::Tile_02)};
    tiles[1].pairKey = TileKey(0, {5, 5});                                  // no tile there
    // The list sits on the tile that opens a lock and names the locked tiles by layer and
    // position. The second key is the locked tile at x 1, so this lock has an opener and the stage
    // is not refused.
    tiles[0].relatedTileKeyList = {TileKey(3, {0, 0}), TileKey(0, {1, 0})};  // the first names no tile
    WriteStage(1, {tiles});
    BuildScene();
    log.Clear();
    StartLevel();
    ASSERT_EQ(gm->tileList.size(), 6u) << "the stage loads";
    const auto& lines = log.Problems();
    // Each key that leads nowhere gets a line of its own, one for the related list and one for the
    // pair key; the good key beside them is not reported.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("names no tile") != std::string::npos; }), 2)
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(LogMentions(log, "Stage0001/1': tile 0 relatedTileKeyList[0] (layer 3, x 0, y 0) names no tile"));
    EXPECT_TRUE(LogMentions(log, "Stage0001/1': tile 1 pairKey (layer 0, x 5, y 5) names no tile"));

    // The chained tile plays as one without a partner; the lock still opens through the known key.
    TileBase* chained = TileAt(0, 0, 0);
    TileBase* locked = TileAt(0, 1, 0);
    ASSERT_NE(chained, nullptr);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(chained->IsTouchable());
    EXPECT_FALSE(locked->IsTouchable());
    // Taking tile 0 is what opens the lock, which shows that the unknown first key in its list
    // does not stop the second from working.
    Tap(TileAt(0, -1, 0));
    RunSeconds(1);
    EXPECT_TRUE(locked->IsTouchable());
}

TEST_F(StageLoadingTest, LoadedLayersNeverOverflow) {
    struct Case {
        int32_t file;
        int32_t loaded;
    };
    const int32_t top = StageRecordValidator::kMaxLayer;
    // Values inside the limit are multiplied by three and those outside are first held at the
    // limit, so top + 1 gives the same as top. INT32_MIN is a case of its own because its positive
    // counterpart does not fit in 32 bits.
    const Case cases[] = {{0, 0}, {1, 3}, {-4, -12}, {top, 3 * top}, {-top, -3 * top}, {top + 1, 3 * top},
                          {1000000000, 3 * top}, {INT32_MAX, 3 * top}, {INT32_MIN, -3 * top}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const int32_t loaded = StageManager::ScaledLayer(c.file);
        EXPECT_EQ(loaded, c.loaded);
        // A tile draws its overlay at 20 x the loaded layer + 2: still an int.
        const int64_t overlay = int64_t{20} * loaded + 2;
        EXPECT_LE(overlay, INT32_MAX);
        EXPECT_GE(overlay, INT32_MIN);
    }
}

TEST_F(StageLoadingTest, AStageThatFailedIsLoggedOnceWhileTheGameRunsOn) {
    stages.Write(NormalFolder(1) + "/1.json", "{\"TileDatas\": [");
    BuildScene();
    log.Clear();
    sm->LoadStage(false, nullptr);
    // The engine keeps stepping for ten seconds, long enough to expose a load that is tried again,
    // and logged again, on each frame.
    RunSeconds(10);
    EXPECT_EQ(StageLines(log).size(), 1u) << ::testing::PrintToString(log.Problems());
    EXPECT_TRUE(LogMentions(log, "Stage0001/1"));
}

TEST_F(StageLoadingTest, AStageThatCannotBeLoadedOffersARetryAndTheNextStage) {
    stages.Write(NormalFolder(1) + "/1.json", "{\"TileDatas\": [");
    WriteStage(2, {Row(3, 1)});
    BuildScene();
    log.Clear();
    StartLevel();
    ASSERT_EQ(ui->shownMessage(), "This level could not be loaded");
    ASSERT_NE(ui->retryBtn.Get(), nullptr);
    ASSERT_NE(ui->nextBtn.Get(), nullptr);
    EXPECT_TRUE(ui->retryBtn->gameObject()->activeInHierarchy());
    EXPECT_TRUE(ui->nextBtn->gameObject()->activeInHierarchy());

    // The line and both choices lie inside the panel.
    auto* panel = dynamic_cast<RectTransform*>(ui->messagePanel.Get());
    ASSERT_NE(panel, nullptr);
    const Rect box = panel->worldRect();
    // Touching edges count as inside, so a child that fills the panel exactly still passes.
    auto inside = [&box](const Rect& r) {
        return r.x >= box.x && r.y >= box.y && r.x + r.width <= box.x + box.width && r.y + r.height <= box.y + box.height;
    };
    const Text* line = ui->messageText.Get();
    auto* lineRect = dynamic_cast<RectTransform*>(line->transform());
    EXPECT_TRUE(inside(lineRect->worldRect()));
    EXPECT_LE(line->preferredWidth(), lineRect->rect().width) << "the line fits on one row";
    for (Button* b : {ui->retryBtn.Get(), ui->nextBtn.Get()})
        EXPECT_TRUE(inside(dynamic_cast<RectTransform*>(b->transform())->worldRect())) << b->gameObject()->name;

    // Trying again loads the same stage again: the failure is logged once more, not every frame.
    ui->retryBtn->onClick.Invoke();
    RunSeconds(2);
    EXPECT_EQ(StageLines(log).size(), 2u);
    EXPECT_EQ(sm->StageIndex(), 1);

    // Moving on plays the next stage and keeps it for the next launch.
    ui->nextBtn->onClick.Invoke();
    RunUntilPlayable();
    EXPECT_EQ(sm->StageIndex(), 2);
    // The preference is written by the button itself, with no pause or restart in between.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::StageIndex), 2);
    EXPECT_EQ(gm->tileList.size(), 3u);
    EXPECT_EQ(ui->shownMessage(), "");
    // The buttons go away together with the message, so they cannot be pressed over a running
    // level.
    EXPECT_FALSE(ui->retryBtn->gameObject()->activeInHierarchy());
    EXPECT_EQ(dynamic_cast<RectTransform*>(ui->messagePanel.Get())->sizeDelta().y, 170) << "the panel is back as authored";
}
