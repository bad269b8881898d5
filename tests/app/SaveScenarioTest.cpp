// The player record through the real game: first save, a record with a member missing, a damaged record.
#include "Scenario.h"
#include "TestPaths.h"

#include <filesystem>

using scenario::ScenarioTest;

namespace {

const char* kNow = "2026-01-07 09:30:15";  // a Wednesday

std::string Golden(const std::string& name) {
    std::ifstream in(std::string(TN_TEST_DATA_DIR) + "/scenarios/golden/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

using SaveScenario = ScenarioTest;

TEST_F(SaveScenario, FirstSaveOnAWednesdayIsExactlyTheNewRecord) {
    auto r = Run("start\npause\nquit\n", std::string("--now \"") + kNow + "\"");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    for (auto& reply : r.replies) EXPECT_TRUE(reply["ok"]) << reply.dump();
    EXPECT_EQ(ReadFile(dataDir / "GameData.txt"), Golden("FirstSaveGameData.txt"));
}

TEST_F(SaveScenario, RecordMissingAMemberKeepsEveryOtherValue) {
    nlohmann::ordered_json rec = nlohmann::ordered_json::parse(Golden("FirstSaveGameData.txt"));
    rec["coin"] = 345;
    rec["undoItemCount"] = 7;
    rec["roomIndex"] = 2;
    rec["dailyBonusLevelIndex"] = 2;
    rec["fillLifeRewardedCount"] = 2;  // same day: the daily reset leaves it
    rec.erase("shopCoinRewardedCount");
    WriteFile(dataDir / "GameData.txt", rec.dump());
    auto r = Run("start\ndump\nquit\n", std::string("--now \"") + kNow + "\"");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_GE(r.replies.size(), 2u);
    const auto& gd = r.replies[1]["gameData"];
    ASSERT_TRUE(gd.is_object()) << r.replies[1].dump();
    EXPECT_EQ(gd["shopCoinRewardedCount"], 0);
    EXPECT_EQ(gd["coin"], 345);
    EXPECT_EQ(gd["undoItemCount"], 7);
    EXPECT_EQ(gd["roomIndex"], 2);
    EXPECT_EQ(gd["dailyBonusLevelIndex"], 2);
    EXPECT_EQ(gd["fillLifeRewardedCount"], 2);
}

TEST_F(SaveScenario, TruncatedRecordStartsTheGameAndKeepsTheOriginalBytes) {
    std::string good = Golden("FirstSaveGameData.txt");
    std::string truncated = good.substr(0, good.size() / 2);
    WriteFile(dataDir / "GameData.txt", truncated);
    auto r = Run("start\nframes 10\ndump\npause\nquit\n", std::string("--now \"") + kNow + "\"");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_GE(r.replies.size(), 3u);
    EXPECT_TRUE(r.replies[2]["ok"]);
    EXPECT_TRUE(r.replies[2]["gameData"].is_object());
    // The damaged bytes are kept aside under a new name, untouched.
    bool kept = false;
    for (auto& e : std::filesystem::directory_iterator(dataDir))
        if (e.path().filename().string().rfind("GameData.txt.corrupt-", 0) == 0) kept = ReadFile(e.path()) == truncated;
    EXPECT_TRUE(kept) << r.log;
    // And the game saved a whole record again.
    EXPECT_TRUE(nlohmann::json::accept(ReadFile(dataDir / "GameData.txt")));
}
