// The real game enters the lobby after a played level and turns its pages through the bottom bar
// and the back key; the dump tells the current room and page.
#include "Scenario.h"

#include <nlohmann/json.hpp>

using scenario::ScenarioTest;

namespace {

using LobbyScenario = ScenarioTest;

// The three runs share one data directory, so each goes on from what the one before left on disk.
// The first plays a level, the second enters the lobby and meets the preview that ends on page 3,
// and the third shows that a later start opens on page 2 instead.
TEST_F(LobbyScenario, TheLobbyOpensHomeOnTheFirstRoomAndTurnsItsPages) {
    auto first = Run("start\nautoplay 1\nidle\ndump\nquit\n");
    ASSERT_EQ(first.exitCode, 0) << first.log;
    // One reply comes back for each command line, so with start at 0 the dump is reply 3.
    ASSERT_EQ(first.replies.size(), 5u) << first.log;
    for (auto& reply : first.replies) EXPECT_TRUE(reply["ok"]) << reply.dump();
    EXPECT_EQ(first.replies[3]["scene"], "InGame");
    EXPECT_TRUE(first.replies[3]["lobbyPage"].is_null()) << "no pages in a level";

    // Start, idle and dump give replies 0 to 2. Each group of three after that ends in its dump,
    // at 5, 8, 11 and 14, and quit makes 16 in all.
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
    // This last press starts from page 0, so an unchanged 0 shows that the way home taken from
    // page 3 is not taken here.
    EXPECT_EQ(second.replies[14]["lobbyPage"], 0) << "the back key does nothing on other pages";

    auto third = Run("start\nidle\ndump\nquit\n");
    ASSERT_EQ(third.exitCode, 0) << third.log;
    ASSERT_EQ(third.replies.size(), 4u) << third.log;
    for (auto& reply : third.replies) EXPECT_TRUE(reply["ok"]) << reply.dump();
    EXPECT_EQ(third.replies[2]["lobbyPage"], 2) << "home, and the preview turns no page again";
}

} // namespace
