// The board through the real game and its driver, on a stage of the test's own.
#include "Scenario.h"
#include "TestPaths.h"

using scenario::ScenarioTest;

namespace {

// One flat row of tiles whose kinds stay as written (no shuffle), all in front.
std::string FlatStage(const std::vector<std::pair<float, float>>& pos, const std::vector<int>& kinds) {
    nlohmann::ordered_json tiles = nlohmann::ordered_json::array();
    for (size_t i = 0; i < pos.size(); ++i) {
        nlohmann::ordered_json t;
        t["pos"] = {{"x", pos[i].first}, {"y", pos[i].second}};
        t["pairKey"] = {{"pairLayer", 0}, {"pairPos", {{"x", 0.0}, {"y", 0.0}}}};
        t["layer"] = 0;
        t["isPosLocked_Type"] = true;
        t["isPosLocked_Characteristic"] = false;
        t["eChar"] = 1;
        t["eType"] = kinds[i];
        t["eSpecialType"] = 0;
        t["pairColor"] = {{"r", 0.0}, {"g", 0.0}, {"b", 0.0}, {"a", 0.0}};
        t["relatedTileKeyList"] = nlohmann::ordered_json::array();
        tiles.push_back(t);
    }
    return nlohmann::ordered_json{{"TileDatas", tiles}}.dump();
}

std::vector<std::string> TrayTypes(const nlohmann::json& dump) {
    std::vector<std::string> out;
    for (auto& t : dump["tray"]) out.push_back(t["type"]);
    return out;
}

} // namespace

using BoardScenario = ScenarioTest;

TEST_F(BoardScenario, TrayOrderPopAndTheSeventhUnmatchedTile) {
    // A B A B C A D / E F G H B, and out of the way the tiles that make up the other kinds' triples
    std::vector<std::pair<float, float>> pos = {{-3, 3}, {-2, 3}, {-1, 3}, {0, 3}, {1, 3}, {2, 3},
                                                {3, 3},  {-3, 1}, {-2, 1}, {-1, 1}, {0, 1}, {1, 1}};
    std::vector<int> kinds = {1, 2, 1, 2, 3, 1, 4, 5, 6, 7, 8, 2};
    for (int k = 3; k <= 8; ++k)
        for (int i = 0; i < 2; ++i) {
            const int n = static_cast<int>(pos.size()) - 12;
            pos.emplace_back(-3.0f + static_cast<float>(n % 7), 6.0f + static_cast<float>(n / 7));
            kinds.push_back(k);
        }
    WriteFile(overlay / "StageData/Normal/Stage0001/1.json", FlatStage(pos, kinds));
    auto r = Run(
        "start\n"
        "idle\n"
        "tap-tile 0 -3 3\ntap-tile 0 -2 3\ntap-tile 0 -1 3\ntap-tile 0 0 3\ntap-tile 0 1 3\n"
        "idle\n"
        "dump\n"                 // 8: A A B B C
        "tap-tile 0 2 3\n"
        "dump\n"                 // 10: the third A sits in slot 2
        "idle\n"
        "dump\n"                 // 12: the A's popped
        "tap-tile 0 3 3\ntap-tile 0 -3 1\ntap-tile 0 -2 1\n"
        "tap-tile 0 -1 1\n"      // the seventh tile that cannot pop
        "dump\n"                 // 17: game over at once
        "pref-get FailCount\n"   // 18: not yet counted
        "idle\n"
        "pref-get FailCount\n"   // 20: counted when it landed
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_EQ(r.replies.size(), 22u) << r.log;
    for (auto& reply : r.replies) ASSERT_TRUE(reply["ok"]) << reply.dump() << "\n" << r.log;
    using V = std::vector<std::string>;
    EXPECT_EQ(TrayTypes(r.replies[8]), (V{"Tile_01", "Tile_01", "Tile_02", "Tile_02", "Tile_03"}));
    EXPECT_EQ(TrayTypes(r.replies[10]), (V{"Tile_01", "Tile_01", "Tile_01", "Tile_02", "Tile_02", "Tile_03"}));
    EXPECT_EQ(TrayTypes(r.replies[12]), (V{"Tile_02", "Tile_02", "Tile_03"}));
    EXPECT_EQ(r.replies[12]["gameOver"], false);
    EXPECT_EQ(r.replies[17]["gameOver"], true);
    EXPECT_EQ(TrayTypes(r.replies[17]).size(), 7u);
    EXPECT_EQ(r.replies[18]["value"], nullptr);
    EXPECT_EQ(r.replies[20]["value"], 1);
}

TEST(AutoplayScenario, BotClearsTheFirstThirtyStagesOnAFreshInstall) {
    auto dir = std::filesystem::path(::testing::TempDir()) / ("autoplay-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::string cmd = std::string(TN_TRIPLENEST_EXE) + " --headless --autoplay 30 --data-dir '" + dir.string() + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0);
    std::istringstream lines(out);
    int levels = 0, cleared = 0, highestStage = 0;
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line);
        ++levels;
        if (j["result"] == "clear") ++cleared;
        highestStage = std::max(highestStage, j["stage"].get<int>());
        EXPECT_GT(j["taps"].get<int>(), 0) << line;
    }
    EXPECT_EQ(levels, 30) << out;
    EXPECT_GE(cleared, 27) << out;
    EXPECT_GE(highestStage, 27) << out;
    std::filesystem::remove_all(dir);
}

TEST(AutoplayScenario, WithBuildTheBotGoesHomeAfterTheFirstClearBuildsTheRugAndEndsWithASummary) {
    auto dir = std::filesystem::path(::testing::TempDir()) / ("autoplay-build-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::string cmd = std::string(TN_TRIPLENEST_EXE) + " --headless --autoplay 2 --build --data-dir '" + dir.string() + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0);
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 4u) << out;
    EXPECT_EQ(lines[0]["result"], "clear");
    EXPECT_EQ(lines[0]["home"], true) << "the first room waits to be started";
    EXPECT_EQ(lines[1], (nlohmann::json{{"built", 1}, {"room", 1}, {"of", 12}}));
    EXPECT_EQ(lines[2]["stage"], 2) << "played on from the lobby";
    EXPECT_EQ(lines[3], (nlohmann::json{{"played", 2}, {"cleared", 2}, {"built", 1}, {"roomsCompleted", 0}, {"error", nullptr}}));
    std::filesystem::remove_all(dir);
}

// `idle` waits for everything that still changes the board, so what follows it sees a settled game.
TEST_F(BoardScenario, IdleWaitsUntilTheBoardSettlesAndTakenTilesCannotBeTapped) {
    WriteFile(overlay / "StageData/Normal/Stage0001/1.json", FlatStage({{-1, 0}, {0, 0}, {1, 0}}, {1, 1, 1}));
    WriteFile(overlay / "StageData/Normal/Stage0001/2.json",
              FlatStage({{-2, 2}, {-1, 2}, {0, 2}, {1, 2}, {2, 2}, {3, 2}}, {2, 2, 2, 3, 3, 3}));
    const std::string shotA = (root / "a.png").string(), shotB = (root / "b.png").string();
    auto r = Run(
        "start\n"
        "idle\n"
        "tap-tile 0 -1 0\ntap-tile 0 0 0\n"
        "tap-tile 0 0 0\n"  // 4: already in the tray
        "tap-tile 0 1 0\n"  // 5: the last pop of sub-stage 1
        "idle\n"
        "dump\n"            // 7: sub-stage 2 on the board
        "screenshot " + shotA + "\n"
        "frames 60\n"
        "screenshot " + shotB + "\n"
        "tap-tile 0 -2 2\n"
        "tap-tile 0 -2 2\n"  // 12: taken a moment ago, still flying
        "idle\n"
        "tap-tile 0 -2 2\n"  // 14: in the tray
        "quit\n");
    ASSERT_EQ(r.replies.size(), 16u) << r.log;
    for (size_t i = 0; i < r.replies.size(); ++i) {
        const bool refused = i == 4 || i == 12 || i == 14;
        EXPECT_EQ(r.replies[i]["ok"], !refused) << i << ": " << r.replies[i].dump();
        if (refused) {
            EXPECT_NE(r.replies[i].value("error", std::string()).find("already taken"), std::string::npos) << r.replies[i].dump();
        }
    }
    EXPECT_EQ(r.exitCode, 1) << "the refused taps fail the script";
    EXPECT_EQ(r.replies[6]["idle"], true);
    const auto& dump = r.replies[7];
    EXPECT_EQ(dump["stage"]["sub"], 2) << dump.dump();
    EXPECT_EQ(dump["board"].size(), 6u) << dump.dump();
    EXPECT_EQ(dump["isAnyActing"], false);
    EXPECT_TRUE(dump["tray"].empty());
    const std::string a = ReadFile(shotA), b = ReadFile(shotB);
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "nothing moved in the 60 frames after idle";
}

// Bad bytes on the driver's input are an answer, not an abort.
TEST_F(BoardScenario, BytesThatAreNotUtf8AnswerInsteadOfAborting) {
    auto r = Run("pref-set K string \xff\npref-set \xc3( int 1\nclock +1e300\npref-set K string fine\npref-get K\nquit\n");
    EXPECT_EQ(r.exitCode, 1) << r.log;
    ASSERT_EQ(r.replies.size(), 6u) << r.log;
    EXPECT_EQ(r.replies[0]["ok"], false);
    EXPECT_EQ(r.replies[1]["ok"], false);
    EXPECT_EQ(r.replies[2]["ok"], false);
    EXPECT_EQ(r.replies[3]["ok"], true);
    EXPECT_EQ(r.replies[4]["value"], "fine");
}

// A stage that cannot be loaded is a message with a way on, pressed as a player would.
TEST_F(BoardScenario, AnUnloadableStageMovesOnToTheNextWhenAsked) {
    WriteFile(overlay / "StageData/Normal/Stage0001/1.json", "{\"TileDatas\": [{\"eType\": 99}]}");
    WriteFile(overlay / "StageData/Normal/Stage0002/1.json", FlatStage({{-1, 0}, {0, 0}, {1, 0}}, {1, 1, 1}));
    auto r = Run("start\nidle\ndump\npress retryBtn\nidle\npress nextBtn\nidle\ndump\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_EQ(r.replies.size(), 9u) << r.log;
    for (auto& reply : r.replies) EXPECT_EQ(reply["ok"], true) << reply.dump();
    EXPECT_TRUE(r.replies[2]["board"].empty());
    EXPECT_EQ(r.replies[3]["clicked"], true);
    EXPECT_EQ(r.replies[5]["clicked"], true);
    EXPECT_EQ(r.replies[7]["stage"]["index"], 2);
    EXPECT_EQ(r.replies[7]["board"].size(), 3u);
    // One line for each attempt at the broken stage, naming the file, tile and field.
    size_t lines = 0;
    for (size_t at = r.log.find("Stage0001/1' refused: tile 0 field 'eType'"); at != std::string::npos;
         at = r.log.find("Stage0001/1' refused: tile 0 field 'eType'", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << r.log;
}

// The back key reaches the game through the same queue as the window's Escape and pauses the
// level as the pause button does; the board stays as it was, and continue plays on. (Stage 2: the
// first stage's lesson keeps the level busy, and nothing pauses a busy level.)
TEST_F(BoardScenario, TheBackKeyPausesTheLevelAndChangesNothingOnTheBoard) {
    WriteFile(overlay / "StageData/Normal/Stage0001/1.json", FlatStage({{-1, 0}, {0, 0}, {1, 0}}, {1, 1, 1}));
    WriteFile(overlay / "StageData/Normal/Stage0002/1.json", FlatStage({{-1, 0}, {0, 0}, {1, 0}}, {1, 1, 1}));
    auto r = Run("pref-set StageIndex int 2\nstart\nidle\ndump\nkey back\nidle\ndump\n"
                 "press Interruption/continueBtn\nidle\ndump\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_EQ(r.replies.size(), 11u) << r.log;
    for (auto& reply : r.replies) EXPECT_EQ(reply["ok"], true) << reply.dump();
    EXPECT_EQ(r.replies[3]["isAnyActing"], false);
    EXPECT_EQ(r.replies[6]["popups"], nlohmann::json::array({"Interruption"})) << r.replies[6].dump();
    EXPECT_EQ(r.replies[7]["clicked"], true);
    EXPECT_TRUE(r.replies[9]["popups"].empty()) << r.replies[9].dump();
    for (const char* field : {"board", "tray", "stage", "isAnyActing", "gameOver", "timer"}) {
        EXPECT_EQ(r.replies[3][field], r.replies[6][field]) << field;
        EXPECT_EQ(r.replies[3][field], r.replies[9][field]) << field;
    }
}

// Rapid taps: the second triple of a kind lands while the first is still on its way or popping.
// Its own landing finds it behind the popping tiles, so only the look taken after the pop empties
// the tray. The far tiles fly long and the near ones short, so every gap below lands the sixth
// tile before the first triple has left.
TEST_F(BoardScenario, ASecondTripleLandingWhileTheFirstPopsStillPops) {
    const std::vector<std::pair<float, float>> far = {{-3, 5}, {-2, 5}, {-1, 5}}, near = {{0, -3}, {1, -3}, {2, -3}};
    std::vector<std::pair<float, float>> pos = far;
    pos.insert(pos.end(), near.begin(), near.end());
    for (float x : {-1.0f, 0.0f, 1.0f}) pos.push_back({x, 1});  // another kind keeps the level going
    WriteFile(overlay / "StageData/Normal/Stage0001/1.json", FlatStage(pos, {1, 1, 1, 1, 1, 1, 2, 2, 2}));
    auto taps = [](const std::vector<std::pair<float, float>>& tiles) {
        std::string s;
        for (const auto& [x, y] : tiles) s += "tap-tile 0 " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)) + "\n";
        return s;
    };
    for (int gap : {0, 6, 12, 16}) {
        SCOPED_TRACE(gap);
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        auto r = Run("start\nidle\n" + taps(far) + "frames " + std::to_string(gap) + "\n" + taps(near) + "idle\ndump\nquit\n",
                     "--seed 7");
        ASSERT_EQ(r.exitCode, 0) << r.log;
        ASSERT_EQ(r.replies.size(), 12u) << r.log;
        for (auto& reply : r.replies) EXPECT_EQ(reply["ok"], true) << reply.dump();
        const auto& dump = r.replies[10];
        EXPECT_TRUE(r.replies[9]["idle"]) << r.replies[9].dump();
        EXPECT_EQ(TrayTypes(dump), std::vector<std::string>{}) << "no three alike left in the tray";
        EXPECT_EQ(dump["board"].size(), 3u);
    }
}

// A chain or a lock still fading in is the board still changing: after `idle` they are drawn in full
// and the next frames look the same.
TEST_F(BoardScenario, IdleWaitsForChainsAndLocksToFadeIn) {
    auto stage = nlohmann::json::parse(FlatStage({{-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}}, {1, 1, 1, 2, 2, 2}));
    auto key = [](float x, float y) { return nlohmann::json{{"pairLayer", 0}, {"pairPos", {{"x", x}, {"y", y}}}}; };
    auto& t = stage["TileDatas"];
    t[0]["eChar"] = 2, t[0]["pairKey"] = key(-1, 0);  // a chained pair
    t[1]["eChar"] = 2, t[1]["pairKey"] = key(-2, 0);
    t[4]["eChar"] = 4;                                  // locked, opened by the tile beside it
    t[5]["relatedTileKeyList"] = nlohmann::json::array({key(2, 0)});
    WriteFile(overlay / "StageData/Normal/Stage0002/1.json", stage.dump());  // a level without a lesson
    const std::string shotA = (root / "a.png").string(), shotB = (root / "b.png").string();
    auto r = Run("pref-set StageIndex int 2\nstart\nidle\nscreenshot " + shotA + "\nframes 60\nscreenshot " + shotB + "\nquit\n");
    ASSERT_EQ(r.replies.size(), 7u) << r.log;
    for (size_t i = 0; i < r.replies.size(); ++i) EXPECT_EQ(r.replies[i]["ok"], true) << i << ": " << r.replies[i].dump();
    const std::string a = ReadFile(shotA), b = ReadFile(shotB);
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the chain or the lock was still fading in after idle";
}
