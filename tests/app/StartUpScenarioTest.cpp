// Launches of the real game: the very first goes straight to level 1 and writes the new record at
// the first room; the next goes through the title to the lobby with the first launch's progress.
#include "Scenario.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using scenario::ScenarioTest;

namespace {

using StartUpScenario = ScenarioTest;

// Both launches share the data directory, which is not cleared between them, so the second reads
// the files the first left.
TEST_F(StartUpScenario, TheFirstLaunchPlaysAtOnceAndTheSecondOpensTheLobbyWithTheProgress) {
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
    // Clearing level 1 has moved the game on to level 2, the number the second launch must find
    // again.
    ASSERT_EQ(after["stage"]["index"], 2);
    const int coins = after["gameData"]["coin"];
    // Read once the process has ended, so it is what reached the disk. A missing file reads as
    // empty text, which parses to a discarded value and fails the next check instead of throwing.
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
    // The coins were read after the level was cleared, so this shows that the reward outlived the
    // process as well.
    EXPECT_EQ(second.replies[7]["gameData"]["coin"], coins);
}


namespace {

// A room's build file with the first `built` spots built (their first variant), all unlocked.
std::string StartUpRoomFile(const std::vector<int>& variants, int built) {
    // One entry for each variant, spot after spot: variants {2, 3} with 1 built give true, false,
    // false, false, false.
    nlohmann::json target = nlohmann::json::array();
    for (size_t spot = 0; spot < variants.size(); ++spot)
        for (int v = 0; v < variants[spot]; ++v)
            target.push_back({{"isBuilt", static_cast<int>(spot) < built && v == 0}, {"canBuild", true},
                              {"isListedUp", false}, {"isDefaultSettingObj", false}});
    return nlohmann::json{{"isCleaned", true}, {"metaBuildDataList", {{"target", target}}}}.dump();
}

// Counts the built flags, which equals the built spots while a spot has one variant built. Gives
// -1 for text that is not a JSON object, so a missing or broken file is not mistaken for a room
// with nothing built.
int StartUpBuiltSpots(const std::string& text) {
    const auto file = nlohmann::json::parse(text, nullptr, false);
    if (!file.is_object()) return -1;
    int built = 0;
    for (const auto& flags : file["metaBuildDataList"]["target"]) built += flags["isBuilt"].get<bool>();
    return built;
}

}  // namespace

// A player at room 2 with 3 pieces whose key-value store (and its copy) is gone or unusable: the
// start-up must not take the missing version for an old install and wipe the rooms.
TEST_F(StartUpScenario, ALostKeyValueStoreKeepsTheRoomsAndSaysInOneLineThatTheStageNumberIsLost) {
    // Twelve spots in each room. Liam's is written with all 12 built and Noah's with 3, to agree
    // with the record's roomIndex 2 and builtCountInRoom 3.
    const std::vector<int> liam = {2, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2};
    const std::vector<int> noah = {2, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> spoil;  // given the store's path
    };
    // Each case starts from an emptied data directory, so "missing" has nothing to do.
    const Case cases[] = {
        {"missing", [](const std::filesystem::path&) {}},
        {"damaged",
         [this](const std::filesystem::path& db) {
             // Neither file has a valid SQLite header. The copy begins with the right words, but
             // has a space where the format wants a zero byte after the 3.
             WriteFile(db, std::string(4096, 'x'));
             WriteFile(db.string() + ".bak", "SQLite format 3 but not really");
         }},
        {"unreadable",
         [this](const std::filesystem::path& db) {
             // SQLite takes an empty file for a valid empty database, so it is the lost
             // permissions that make this case fail to open.
             WriteFile(db, "");
             WriteFile(db.string() + ".bak", "");
             if (::geteuid() != 0) {
                 std::filesystem::permissions(db, std::filesystem::perms::none);
                 std::filesystem::permissions(db.string() + ".bak", std::filesystem::perms::none);
             } else {
                 // Permissions do not stop root: a link to itself cannot be opened either.
                 for (const std::string& p : {db.string(), db.string() + ".bak"}) {
                     // The plain file has to go first, as a link cannot be made over an existing
                     // path. The target is the bare file name, which resolves in the link's own
                     // directory and so leads back to the link.
                     std::filesystem::remove(p);
                     std::filesystem::create_symlink(std::filesystem::path(p).filename(), p);
                 }
             }
         }},
        {"a directory",
         [](const std::filesystem::path& db) {
             // The store's directory is not empty, so a plain remove cannot clear it out of the
             // way; the copy's directory is empty.
             std::filesystem::create_directories(db / "inside");
             std::filesystem::create_directories(db.string() + ".bak");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also clears away the links, directories and locked files that the case before left.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        WriteFile(dataDir / "GameData.txt", R"({"coin":345,"roomIndex":2,"builtCountInRoom":3})");
        WriteFile(dataDir / "RoomBuildData" / "Liam's room.txt", StartUpRoomFile(liam, 12));
        WriteFile(dataDir / "RoomBuildData" / "Noah's room.txt", StartUpRoomFile(noah, 3));
        // Runs after the record and rooms are written and before the launch, so the store is the
        // one thing wrong with the data.
        c.spoil(dataDir / "prefs.sqlite");

        auto r = Run("start\ndump\nquit\n");
        ASSERT_EQ(r.exitCode, 0) << r.log;
        ASSERT_EQ(r.replies.size(), 3u) << r.log;
        for (auto& reply : r.replies) EXPECT_TRUE(reply["ok"]) << reply.dump();
        const auto& record = r.replies[1]["gameData"];
        EXPECT_EQ(r.replies[0]["scene"], "Lobby") << "a returning player comes home, not to a first level";
        EXPECT_EQ(record["roomIndex"], 2) << r.log;
        EXPECT_EQ(record["builtCountInRoom"], 3);
        EXPECT_EQ(record["coin"], 345);
        // Counted in the files after the game has quit: a correct record in memory would not show
        // that the rooms survived on disk.
        EXPECT_EQ(StartUpBuiltSpots(ReadFile(dataDir / "RoomBuildData" / "Noah's room.txt")), 3) << r.log;
        EXPECT_EQ(StartUpBuiltSpots(ReadFile(dataDir / "RoomBuildData" / "Liam's room.txt")), 12);
        const auto saved = nlohmann::json::parse(ReadFile(dataDir / "GameData.txt"), nullptr, false);
        ASSERT_TRUE(saved.is_object());
        EXPECT_EQ(saved["roomIndex"], 2);
        EXPECT_EQ(saved["builtCountInRoom"], 3);

        std::istringstream lines(r.log);
        std::vector<std::string> told;
        for (std::string line; std::getline(lines, line);)
            if (line.find("the stage number is lost") != std::string::npos) told.push_back(line);
        // Exactly one line: none would hide the loss, and two would repeat it. Stopping here also
        // guards told[0] below.
        ASSERT_EQ(told.size(), 1u) << r.log;
        // The 2 are the build files of Liam's and Noah's rooms written above.
        EXPECT_NE(told[0].find("the record and 2 room build files"), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("the record and the rooms are kept"), std::string::npos) << told[0];
        // Takes the error instead of throwing: the paths may not exist, and a link to itself
        // cannot be followed.
        std::error_code ignored;
        std::filesystem::permissions(dataDir / "prefs.sqlite", std::filesystem::perms::owner_all, ignored);
        std::filesystem::permissions(dataDir / "prefs.sqlite.bak", std::filesystem::perms::owner_all, ignored);
    }
}

TEST_F(StartUpScenario, FailingAndUnfilledAdsDoNotHoldTheTitle) {
    for (const char* args : {"--ads-fill 0", "--ads-fail", "--offline --ads-fail"}) {
        SCOPED_TRACE(args);
        // Emptied for each set of options, so that each run is a first launch, the kind that goes
        // to the level and not to the lobby.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        auto r = Run("start\ndump\nquit\n", args);
        ASSERT_EQ(r.exitCode, 0) << r.log;
        ASSERT_EQ(r.replies.size(), 3u) << r.log;
        for (auto& reply : r.replies) EXPECT_TRUE(reply["ok"]) << reply.dump();
        EXPECT_EQ(r.replies[1]["scene"], "InGame");
        // The dump follows start directly, so its frame number bounds how long the way through the
        // title took.
        EXPECT_LT(r.replies[1]["frame"].get<int>(), 30) << "the failed first loads end the wait, not its cap";
    }
}

}  // namespace
