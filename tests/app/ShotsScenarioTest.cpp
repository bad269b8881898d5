// The scripts tools/shots draws every screen with (tests/shots) keep reaching the screen each
// picture is named for: every reply is ok, and right before each picture the game shows that
// scene with that popup on top. Run at the default size, so 540 x 960 stays the headless default.
#include "Scenario.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace {

std::filesystem::path ShotsScriptDir() { return std::filesystem::path(TN_TEST_DATA_DIR) / "shots"; }

// What a picture must show: the scene, the popups open (in opening order) and the level's kind.
struct ShotsExpected {
    const char* scene;
    std::vector<std::string> popups;
    const char* stageType;  // null outside a level
};

// Keyed by the picture's file name. The test checks it both ways: a picture drawn must be here,
// and a name here must be drawn.
const std::map<std::string, ShotsExpected>& ShotsTable() {
    static const std::map<std::string, ShotsExpected> table = {
        {"lobby-opening.png", {"Lobby", {}, nullptr}},
        {"lobby-home.png", {"Lobby", {}, nullptr}},
        {"lobby-rooms.png", {"Lobby", {}, nullptr}},
        {"lobby-room.png", {"Lobby", {}, nullptr}},
        {"lobby-daily.png", {"Lobby", {}, nullptr}},
        {"lobby-settings.png", {"Lobby", {}, nullptr}},
        {"spot-list.png", {"Lobby", {"SelectMeta"}, nullptr}},
        {"variant-popup.png", {"Lobby", {"BuildMeta"}, nullptr}},
        {"variant-popup-chosen.png", {"Lobby", {"BuildMeta"}, nullptr}},
        {"room-reward.png", {"Lobby", {"ShowBuildHistory", "Reward"}, nullptr}},
        {"build-history.png", {"Lobby", {"ShowBuildHistory"}, nullptr}},
        {"level-lesson.png", {"InGame", {}, "Normal"}},
        {"level-normal.png", {"InGame", {}, "Normal"}},
        {"level-daily.png", {"InGame", {}, "DailyBonus"}},
        {"level-clear.png", {"InGame", {"LevelClear"}, "Normal"}},
        {"level-fail.png", {"InGame", {"LevelFail"}, "Normal"}},
    };
    return table;
}

// Width and height from a PNG's header.
bool ShotsPngSize(const std::filesystem::path& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    // PNG numbers are big-endian: after the 8-byte signature and the 8 bytes of length and type
    // that open the first chunk, the width is at 16 and the height at 20. Bytes 0, 0, 2, 28 give 2
    // * 256 + 28 = 540. The bytes are unsigned so that values over 127 do not turn negative.
    auto be = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    w = be(16);
    h = be(20);
    return true;
}

class ShotsScenario : public scenario::ScenarioTest {};

// Turns each script into a command list and a script text that grow in step, runs them in a launch
// of their own, then walks the replies by the same index.
TEST_F(ShotsScenario, EveryPictureScriptReachesTheScreenItIsNamedFor) {
    // Kept across all scripts, so that a name drawn twice is caught and the last loop can find
    // names never drawn.
    std::set<std::string> drawn;
    int scripts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ShotsScriptDir())) {
        const std::filesystem::path file = entry.path();
        if (file.extension() != ".txt" || file.filename() == "README.txt") continue;
        ++scripts;
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file);
        std::string text, overlay, extra = " --seed 7 --now '2027-01-04 10:00:00'";
        std::vector<std::string> commands;
        // -1 means the script has no room line and gets no build file; 0 is a real count and
        // writes a file with nothing built.
        int room = -1;
        // Both settings sit in lines that start with '#', so the game never receives them: the cut
        // below leaves such lines empty.
        static const std::regex overlayLine(R"(^# overlay: *(\S+))"), roomLine(R"(^# room: *(\d+))");
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_search(line, m, overlayLine)) extra += " --assets-overlay '" + (std::filesystem::path(TN_TEST_DATA_DIR) / "scenarios" / m[1].str()).string() + "'";
            if (std::regex_search(line, m, roomLine)) room = std::stoi(m[1]);
            // Without a '#', find gives npos and the whole line is kept. Blanks before a '#' stay
            // in the command, and for a screenshot they would become part of the path.
            const std::string command = line.substr(0, line.find('#'));
            if (command.find_first_not_of(" \t") == std::string::npos) continue;
            std::string c = std::regex_replace(command, std::regex(R"(\{dir\})"), root.string());
            // The state each picture shows, read right before it is drawn.
            if (c.rfind("screenshot", 0) == 0) {
                // Added to both lists, or every later reply would be matched with the wrong
                // command.
                commands.push_back("dump");
                text += "dump\n";
            }
            commands.push_back(c);
            text += c + "\n";
        }
        // Only the data directory is emptied, so a script starts from no earlier progress while
        // the pictures already drawn under root stay.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        if (room >= 0) WriteFile(dataDir / "RoomBuildData" / "Liam's room.txt", scenario::FirstRoomBuildFile(room));
        const scenario::Result r = Run(text, extra);
        // Must stop the test here: the loop below indexes the replies by command.
        ASSERT_EQ(r.replies.size(), commands.size()) << r.log;
        EXPECT_EQ(r.exitCode, 0);
        for (size_t i = 0; i < commands.size(); ++i) {
            EXPECT_EQ(r.replies[i]["ok"], true) << commands[i] << " -> " << r.replies[i].dump();
            // The i == 0 test keeps i - 1 below from wrapping round.
            if (commands[i].rfind("screenshot", 0) != 0 || i == 0) continue;
            // Takes all after the first space, so a path with spaces in it stays whole.
            const std::filesystem::path png = commands[i].substr(commands[i].find(' ') + 1);
            const std::string name = png.filename().string();
            SCOPED_TRACE(name);
            EXPECT_TRUE(drawn.insert(name).second) << "one script draws each picture";
            int w = 0, h = 0;
            ASSERT_TRUE(ShotsPngSize(png, w, h));
            EXPECT_EQ(w, 540);
            EXPECT_EQ(h, 960);
            const auto want = ShotsTable().find(name);
            ASSERT_NE(want, ShotsTable().end()) << "a picture the table does not know";
            const nlohmann::json& state = r.replies[i - 1];
            EXPECT_EQ(state["scene"], want->second.scene);
            // Compared as an ordered list: the same popups opened in another order fail.
            EXPECT_EQ(state["popups"], nlohmann::json(want->second.popups));
            if (want->second.stageType) EXPECT_EQ(state["stage"]["type"], want->second.stageType);
            else EXPECT_TRUE(state["stage"].is_null()) << state["stage"].dump();
        }
    }
    // With no script found the loop above would check nothing.
    EXPECT_GT(scripts, 0);
    for (const auto& [name, want] : ShotsTable()) EXPECT_TRUE(drawn.count(name)) << name << " is drawn by no script";
}

} // namespace
