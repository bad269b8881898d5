// The player record through the real game: first save, a record with a member missing, a damaged record.
#include "Scenario.h"
#include "TestPaths.h"

#include <filesystem>

using scenario::ScenarioTest;

namespace {

// Given to the game as its clock, so that records compared byte for byte with the golden file do
// not depend on the day the tests run.
const char* kNow = "2026-01-07 09:30:15";  // a Wednesday

// Reads in binary so that no line end is changed before the comparison. A missing file gives an
// empty string, not an error.
std::string Golden(const std::string& name) {
    std::ifstream in(std::string(TN_TEST_DATA_DIR) + "/scenarios/golden/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

using SaveScenario = ScenarioTest;

TEST_F(SaveScenario, FirstSaveOnAWednesdayIsExactlyTheNewRecord) {
    // The time contains a space, so it is quoted for the shell that Run starts the game through.
    auto r = Run("start\npause\nquit\n", std::string("--now \"") + kNow + "\"");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    for (auto& reply : r.replies) EXPECT_TRUE(reply["ok"]) << reply.dump();
    // The whole text is compared, so a member that is added, renamed or moved fails here as well,
    // and the golden file has to change with it.
    EXPECT_EQ(ReadFile(dataDir / "GameData.txt"), Golden("FirstSaveGameData.txt"));
}

TEST_F(SaveScenario, RecordMissingAMemberKeepsEveryOtherValue) {
    // The ordered type keeps the members in the order of the file, so the record written below
    // differs from the golden one only by the edits made here.
    nlohmann::ordered_json rec = nlohmann::ordered_json::parse(Golden("FirstSaveGameData.txt"));
    // A new record has 100 coins, so 345 shows that the value was read from the file and not
    // replaced by a default.
    rec["coin"] = 345;
    rec["undoItemCount"] = 7;
    rec["roomIndex"] = 2;
    rec["dailyBonusLevelIndex"] = 2;
    rec["fillLifeRewardedCount"] = 2;  // same day: the daily reset leaves it
    rec.erase("shopCoinRewardedCount");
    WriteFile(dataDir / "GameData.txt", rec.dump());
    // Saved by this version before, so the start-up's version check keeps the room progress.
    auto r = Run("pref-set LastEnterVerision string 2.0.0\nstart\ndump\nquit\n", std::string("--now \"") + kNow + "\"");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_GE(r.replies.size(), 3u);
    // The pref-set command takes reply 0 and start takes reply 1, so the dump is reply 2.
    const auto& gd = r.replies[2]["gameData"];
    ASSERT_TRUE(gd.is_object()) << r.replies[2].dump();
    EXPECT_EQ(gd["shopCoinRewardedCount"], 0);
    EXPECT_EQ(gd["coin"], 345);
    EXPECT_EQ(gd["undoItemCount"], 7);
    EXPECT_EQ(gd["roomIndex"], 2);
    EXPECT_EQ(gd["dailyBonusLevelIndex"], 2);
    EXPECT_EQ(gd["fillLifeRewardedCount"], 2);
}

TEST_F(SaveScenario, TruncatedRecordStartsTheGameAndKeepsTheOriginalBytes) {
    std::string good = Golden("FirstSaveGameData.txt");
    // Half of a JSON object lacks at least its closing brace, so it cannot be parsed.
    std::string truncated = good.substr(0, good.size() / 2);
    WriteFile(dataDir / "GameData.txt", truncated);
    auto r = Run("start\nframes 10\ndump\npause\nquit\n", std::string("--now \"") + kNow + "\"");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_GE(r.replies.size(), 3u);
    EXPECT_TRUE(r.replies[2]["ok"]);
    EXPECT_TRUE(r.replies[2]["gameData"].is_object());
    // The damaged bytes are kept aside under a new name, untouched.
    bool kept = false;
    // Searching backwards from position 0 can match only at the start of the name, so this is a
    // prefix test; the rest of the name is left open.
    for (auto& e : std::filesystem::directory_iterator(dataDir))
        if (e.path().filename().string().rfind("GameData.txt.corrupt-", 0) == 0) kept = ReadFile(e.path()) == truncated;
    EXPECT_TRUE(kept) << r.log;
    // And the game saved a whole record again.
    EXPECT_TRUE(nlohmann::json::accept(ReadFile(dataDir / "GameData.txt")));
}

namespace {

// The real game reading driver commands from a pipe, kept running until Finish.
class RunningGame {
public:
    // One pipe carries commands to the child's standard input and the other brings its replies
    // back. The parent closes its copies of the child's ends; if it kept the write end of the
    // reply pipe, a read would never see the end of file after the game had gone. If a pipe cannot
    // be made, the streams stay null and Send returns a null value.
    RunningGame(const std::filesystem::path& dataDir, const std::filesystem::path& errFile) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        _pid = ::fork();
        if (_pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            // The shell splits this line, hence the quotes around the time and the paths. If the
            // shell itself cannot be started, the child has to leave through _exit, or it would go
            // on running the tests as a second copy.
            const std::string cmd = std::string(TN_TRIPLENEST_EXE) + " --headless --driver --now \"" + kNow +
                                    "\" --data-dir '" + dataDir.string() + "' 2>'" + errFile.string() + "'";
            ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        _in = ::fdopen(in[1], "w");
        _out = ::fdopen(out[0], "r");
    }
    // Covers a test that returns early on a failed ASSERT. Finish sets the id back to -1, so a
    // game already waited for is not waited for again.
    ~RunningGame() {
        if (_pid > 0) Finish();
    }

    // Sends one command and returns its reply line.
    nlohmann::json Send(const std::string& command) {
        // No stream and no reply both give a null value, and a line that is not JSON gives a
        // discarded one, so is_object() is false for all three.
        if (!_in || !_out) return {};
        std::fprintf(_in, "%s\n", command.c_str());
        // A stream on a pipe is buffered in full. Without the flush the command could stay here
        // while the read below waits for its reply.
        std::fflush(_in);
        char line[1 << 16];
        if (!std::fgets(line, sizeof line, _out)) return {};
        return nlohmann::json::parse(line, nullptr, false);
    }

    // Closes its input and returns its exit code.
    int Finish() {
        // The input is closed before the wait, because the end of its commands is what makes the
        // game leave. Waiting first would block both sides.
        if (_in) std::fclose(_in);
        _in = nullptr;
        int status = 0;
        ::waitpid(_pid, &status, 0);
        if (_out) std::fclose(_out);
        _out = nullptr;
        _pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t _pid = -1;
    FILE* _in = nullptr;
    FILE* _out = nullptr;
};

} // namespace

TEST_F(SaveScenario, SecondGameOnTheSameDataDirectoryExitsAtOnceAndTheFirstKeepsItsSaves) {
    RunningGame first(dataDir, root / "first-stderr.txt");
    // Waiting for this reply makes sure that the first game is up and holds the directory before
    // the second one starts.
    const nlohmann::json started = first.Send("start");
    ASSERT_TRUE(started.is_object()) << ReadFile(root / "first-stderr.txt");
    EXPECT_TRUE(started["ok"]) << started.dump();

    auto second = Run("start\npause\nquit\n", std::string("--now \"") + kNow + "\"");
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.replies.empty()) << "it must not run a single command";
    EXPECT_NE(second.log.find("in use by another running game"), std::string::npos) << second.log;

    const nlohmann::json paused = first.Send("pause");
    EXPECT_TRUE(paused["ok"]) << paused.dump();
    EXPECT_EQ(ReadFile(dataDir / "GameData.txt"), Golden("FirstSaveGameData.txt"));
    // Finish returns only after the process has ended, so the third run cannot meet the first one
    // still at work.
    EXPECT_EQ(first.Finish(), 0);

    // Once the first has gone, the directory is free again.
    auto third = Run("start\nquit\n", std::string("--now \"") + kNow + "\"");
    EXPECT_EQ(third.exitCode, 0) << third.log;
    for (auto& reply : third.replies) EXPECT_TRUE(reply["ok"]) << reply.dump();
}

TEST_F(SaveScenario, RecordNestedSixtyThousandLevelsDeepIsKeptAsideAndTheGameStarts) {
    // The brackets balance, so these 120,000 bytes are valid JSON and it is the depth alone that
    // puts the record to the test.
    const std::string deep = std::string(60000, '[') + std::string(60000, ']');
    WriteFile(dataDir / "GameData.txt", deep);
    // A leftover under a temporary name; the loop at the end checks that no such file remains.
    WriteFile(dataDir / "GameData.txt.tmp-1-2", "left by a killed save");
    auto r = Run("start\nframes 10\ndump\npause\nquit\n", std::string("--now \"") + kNow + "\"");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_EQ(r.replies.size(), 5u) << r.log;
    for (auto& reply : r.replies) EXPECT_TRUE(reply["ok"]) << reply.dump();
    EXPECT_EQ(r.replies[2]["gameData"]["coin"], 100);
    bool kept = false;
    for (auto& e : std::filesystem::directory_iterator(dataDir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("GameData.txt.corrupt-", 0) == 0) kept = ReadFile(e.path()) == deep;
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name << " left after the start";
    }
    EXPECT_TRUE(kept) << r.log;
    EXPECT_EQ(ReadFile(dataDir / "GameData.txt"), Golden("FirstSaveGameData.txt"));
}
