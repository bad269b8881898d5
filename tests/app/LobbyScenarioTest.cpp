// The real game enters the lobby after a played level and turns its pages through the bottom bar
// and the back key; the dump tells the current room and page.
#include "Scenario.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

using scenario::ScenarioTest;

namespace {

using LobbyScenario = ScenarioTest;

// Three runs share one data directory, so each starts from what the one before it saved: the first
// plays a level, the second meets the lobby with its first preview still due, and the third finds
// that preview already spent.
TEST_F(LobbyScenario, TheLobbyOpensHomeOnTheFirstRoomAndTurnsItsPages) {
    auto first = Run("start\nautoplay 1\nidle\ndump\nquit\n");
    ASSERT_EQ(first.exitCode, 0) << first.log;
    // One reply comes back per command, in order, so a reply's index is its command's position:
    // start 0, autoplay 1, idle 2, dump 3, quit 4. The size is asserted rather than expected
    // because the fixed indices below would reach past a shorter list.
    ASSERT_EQ(first.replies.size(), 5u) << first.log;
    for (auto& reply : first.replies) EXPECT_TRUE(reply["ok"]) << reply.dump();
    EXPECT_EQ(first.replies[3]["scene"], "InGame");
    EXPECT_TRUE(first.replies[3]["lobbyPage"].is_null()) << "no pages in a level";

    // Each step is an action, an idle that lets the page row settle, and a dump, so the dumps are
    // replies 2, 5, 8, 11 and 14, with quit as 15. The last back key is pressed on page 0 to show
    // that back leads home from the daily bonus page but not from the collection.
    auto second = Run(
        "start\nidle\ndump\n"
        "key back\nidle\ndump\n"
        "press SwipeBtn3\nidle\ndump\n"
        "press SwipeBtn0\nidle\ndump\n"
        "key back\nidle\ndump\nquit\n");
    ASSERT_EQ(second.exitCode, 0) << second.log;
    ASSERT_EQ(second.replies.size(), 16u) << second.log;
    for (auto& reply : second.replies) EXPECT_TRUE(reply["ok"]) << reply.dump();
    EXPECT_EQ(second.replies[0]["scene"], "Lobby");
    const auto& entered = second.replies[2];
    EXPECT_EQ(entered["scene"], "Lobby");
    EXPECT_EQ(entered["room"], (nlohmann::json{{"index", 1}, {"built", 0}, {"started", false}}));
    EXPECT_EQ(entered["popups"], nlohmann::json::array()) << "nothing offered at stage 2";
    EXPECT_EQ(entered["isAnyActing"], false) << "the first room's preview has played";
    EXPECT_EQ(entered["lobbyPage"], 3) << "after the first preview ever, the daily bonus page";
    EXPECT_EQ(second.replies[5]["lobbyPage"], 2) << "the back key returns home from it";
    EXPECT_EQ(second.replies[8]["lobbyPage"], 3) << "the daily bonus page by its button";
    EXPECT_EQ(second.replies[11]["lobbyPage"], 0) << "the collection by its button";
    EXPECT_EQ(second.replies[14]["lobbyPage"], 0) << "the back key does nothing on other pages";

    // The same start and idle as in the second run now end on page 2 instead of 3, which shows
    // that the turn to the daily bonus page was remembered across the restart.
    auto third = Run("start\nidle\ndump\nquit\n");
    ASSERT_EQ(third.exitCode, 0) << third.log;
    ASSERT_EQ(third.replies.size(), 4u) << third.log;
    for (auto& reply : third.replies) EXPECT_TRUE(reply["ok"]) << reply.dump();
    EXPECT_EQ(third.replies[2]["lobbyPage"], 2) << "home, and the preview turns no page again";
}

// The scenario catalogue of tests/scenarios/LobbyBuild: the rug is open at once.
std::string LobbyScenarioBuildOverlay() {
    // The leading space separates this from the arguments before it, and the quotes keep a
    // directory with spaces in its path as one argument.
    return " --assets-overlay '" + (std::filesystem::path(TN_TEST_DATA_DIR) / "scenarios" / "LobbyBuild").string() + "'";
}

// Each round presses build, lets a few frames pass and quits, then starts again on the same data.
// Three different waits put the quit at different moments after the press, and the piece must be
// there after each.
TEST_F(LobbyScenario, AQuitInTheSecondAfterThePressOnBuildKeepsThePieceAtTheNextStart) {
    for (int frames : {10, 20, 30}) {
        SCOPED_TRACE(frames);
        // Every round begins with empty data. Otherwise the rug built in the round with 10 frames
        // would still stand in the one with 20, and that round would prove nothing.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        auto built = Run(
            "pref-set EnterCount int 1\npref-set StageIndex int 10\nstart\nidle\npress SwipeBtn2\nidle\n"
            "press selectMetaBtn\nidle\npress MetaUI0\nidle 5\npress metaSelectBtn1\npress buildBtn\n"
            "frames " + std::to_string(frames) + "\nquit\n",
            LobbyScenarioBuildOverlay());
        ASSERT_EQ(built.exitCode, 0) << built.log;
        ASSERT_EQ(built.replies.size(), 14u) << built.log;
        for (auto& reply : built.replies) EXPECT_TRUE(reply["ok"]) << reply.dump();
        // Reply 11 is the press on buildBtn, after two pref-sets, start and eight more commands.
        // Checking its click separates a button that was never hit from a piece that was lost.
        EXPECT_EQ(built.replies[11]["clicked"], true);

        auto next = Run("start\nidle\npieces\ndump\nquit\n", LobbyScenarioBuildOverlay());
        ASSERT_EQ(next.exitCode, 0) << next.log;
        ASSERT_EQ(next.replies.size(), 5u) << next.log;
        for (auto& reply : next.replies) EXPECT_TRUE(reply["ok"]) << reply.dump();
        // If no spot has the key Rug, this stays null and the comparison below fails with the
        // whole reply printed.
        nlohmann::json rug;
        for (const auto& spot : next.replies[2]["spots"])
            if (spot["key"] == "Rug") rug = spot;
        EXPECT_EQ(rug["built"], "Rug_2") << next.replies[2].dump();
        EXPECT_EQ(next.replies[2]["standing"], nlohmann::json::array({"Rug"}));
        EXPECT_EQ(next.replies[3]["room"], (nlohmann::json{{"index", 1}, {"built", 1}, {"started", true}}));
        EXPECT_EQ(next.log.find("the room's count is taken"), std::string::npos) << "the record kept the count itself";
    }
}

// Three pieces of the first room saved, then a content overlay whose room definition is cut short.
TEST_F(LobbyScenario, ARoomWhoseDefinitionFailsToLoadKeepsItsBuildFileAndItsPiecesComeBack) {
    // The text is kept so that the file can be compared whole after the broken run. The record
    // written beside it also says three pieces, so file and record agree from the start.
    const std::string saved = scenario::FirstRoomBuildFile(3);
    WriteFile(dataDir / "RoomBuildData" / "Liam's room.txt", saved);
    WriteFile(dataDir / "GameData.txt", R"({"roomIndex":1,"builtCountInRoom":3})");
    WriteFile(overlay / "Room" / "Liam's room.json", R"({"name": )");

    // Pause, resume and quit all come after the failed load, so the build file has to survive each
    // of them and not just the start.
    auto broken = Run(
        "pref-set EnterCount int 1\npref-set LastEnterVerision string 2.0.0\nstart\nidle\npause\nresume\nquit\n");
    ASSERT_EQ(broken.exitCode, 0) << broken.log;
    for (auto& reply : broken.replies) EXPECT_TRUE(reply["ok"]) << reply.dump();
    EXPECT_NE(broken.log.find("Liam's room.json' is not valid JSON"), std::string::npos) << broken.log;
    EXPECT_NE(broken.log.find("its build file is not saved in this run"), std::string::npos) << broken.log;
    // Equality with the whole text catches a rewritten or emptied file as well as a missing one.
    EXPECT_EQ(ReadFile(dataDir / "RoomBuildData" / "Liam's room.txt"), saved);

    // The cut definition is taken away while the data directory stays as the broken run left it,
    // so the three pieces can come back only from the build file that was kept.
    std::filesystem::remove(overlay / "Room" / "Liam's room.json");
    auto mended = Run("start\nidle\npieces\ndump\nquit\n");
    ASSERT_EQ(mended.exitCode, 0) << mended.log;
    ASSERT_EQ(mended.replies.size(), 5u) << mended.log;
    for (auto& reply : mended.replies) EXPECT_TRUE(reply["ok"]) << reply.dump();
    EXPECT_EQ(mended.replies[2]["standing"].size(), 3u) << mended.replies[2].dump();
    EXPECT_EQ(mended.replies[3]["room"], (nlohmann::json{{"index", 1}, {"built", 3}, {"started", true}}));
}

// The run passes through home and the collection, and then its log is searched for lookups with an
// empty name between the quotes, the trace of a picture asked for before its name was filled in.
TEST_F(LobbyScenario, EnteringTheLobbyLooksUpNoPictureBeforeItIsSet) {
    auto r = Run("pref-set EnterCount int 1\nstart\nidle\npress SwipeBtn0\nidle\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    for (auto& reply : r.replies) EXPECT_TRUE(reply["ok"]) << reply.dump();
    EXPECT_EQ(r.replies[1]["scene"], "Lobby");
    EXPECT_EQ(r.log.find("rejected resource path ''"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("sprite ''"), std::string::npos) << r.log;
}

} // namespace
