// Launches of the real game: the very first goes straight to level 1 and writes the new record at
// the first room; the next goes through the title to the lobby with the first launch's progress.
#include "Scenario.h"

#include <nlohmann/json.hpp>

using scenario::ScenarioTest;

namespace {

using StartUpScenario = ScenarioTest;

// Both launches work on the same dataDir, which is how the second finds what the first saved, so
// the directory must stay untouched between the two Run calls.
TEST_F(StartUpScenario, TheFirstLaunchPlaysAtOnceAndTheSecondOpensTheLobbyWithTheProgress) {
    // Each script line gives one reply in order, so replies are picked by command position: seven
    // lines make replies[0] to replies[6], with autoplay at 3 and the dump after it at 5.
    auto first = Run("dump\nstart\ndump\nautoplay 1\nidle\ndump\nquit\n");
    ASSERT_EQ(first.exitCode, 0) << first.log;
    ASSERT_EQ(first.replies.size(), 7u) << first.log;
    for (auto& reply : first.replies) EXPECT_TRUE(reply["ok"]) << reply.dump();
    EXPECT_EQ(first.replies[1]["scene"], "InGame") << "start returns once the level is up";
    EXPECT_EQ(first.replies[2]["scene"], "InGame");
    EXPECT_EQ(first.replies[2]["stage"]["index"], 1);
    EXPECT_EQ(first.replies[2]["gameData"]["roomIndex"], 1);
    EXPECT_EQ(first.replies[2]["gameData"]["builtCountInRoom"], 0);
    EXPECT_EQ(first.replies[3]["cleared"], 1);
    const auto& after = first.replies[5];
    ASSERT_EQ(after["stage"]["index"], 2);
    const int coins = after["gameData"]["coin"];
    // With exceptions turned off, malformed text parses to a discarded value instead of throwing,
    // and the is_object check then ends the test before any field is read.
    const auto written = nlohmann::json::parse(ReadFile(dataDir / "GameData.txt"), nullptr, false);
    ASSERT_TRUE(written.is_object());
    EXPECT_EQ(written["roomIndex"], 1);
    EXPECT_EQ(written["builtCountInRoom"], 0);

    // The first room previews itself on entry (touches are held meanwhile), so the lobby settles first.
    auto second =
        Run("start\ndump\npref-get StageIndex\npref-get LastEnterVerision\nidle\npress playBtn\nidle\ndump\nquit\n");
    ASSERT_EQ(second.exitCode, 0) << second.log;
    ASSERT_EQ(second.replies.size(), 9u) << second.log;
    for (auto& reply : second.replies) EXPECT_TRUE(reply["ok"]) << reply.dump();
    EXPECT_EQ(second.replies[0]["scene"], "Lobby");
    EXPECT_EQ(second.replies[1]["scene"], "Lobby");
    EXPECT_EQ(second.replies[2]["value"], 2);
    EXPECT_EQ(second.replies[3]["value"], "2.0.0");
    EXPECT_EQ(second.replies[6]["idle"], true) << "idle waits for the scene change";
    EXPECT_EQ(second.replies[7]["scene"], "InGame");
    EXPECT_EQ(second.replies[7]["stage"]["index"], 2);
    // Compared with the amount seen before the first launch quit, so the test needs no fixed
    // reward and still fails if coins are lost or granted again.
    EXPECT_EQ(second.replies[7]["gameData"]["coin"], coins);
}


TEST_F(StartUpScenario, FailingAndUnfilledAdsDoNotHoldTheTitle) {
    for (const char* args : {"--ads-fill 0", "--ads-fail", "--offline --ads-fail"}) {
        SCOPED_TRACE(args);
        // Wiping the saved data makes each pass a first launch again; with progress left from the
        // previous pass, start would end in the lobby instead of InGame.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        auto r = Run("start\ndump\nquit\n", args);
        ASSERT_EQ(r.exitCode, 0) << r.log;
        ASSERT_EQ(r.replies.size(), 3u) << r.log;
        for (auto& reply : r.replies) EXPECT_TRUE(reply["ok"]) << reply.dump();
        EXPECT_EQ(r.replies[1]["scene"], "InGame");
        EXPECT_LT(r.replies[1]["frame"].get<int>(), 30) << "the failed first loads end the wait, not its cap";
    }
}

}  // namespace
