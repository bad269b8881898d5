// What the player has earned survives the game ending at any moment: the real game, driven through
// its driver, is killed (SIGKILL) or quits at the moment a reward has been paid, queued or shown,
// and the next start has it on disk and pays it once at the lobby's entry. A kill loop over levels,
// clears, builds, a room's completion, the weekly boxes and a life refill counts what is lost.
#include "Scenario.h"
#include "TestPaths.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using scenario::ScenarioTest;

namespace {

const char* kOwedWednesday = "2026-01-07 09:30:15";
const char* kOwedSunday = "2026-12-27 10:00:00";  // a new record then has Monday to Saturday played

// The real game reading driver commands from a pipe; Kill ends it as a crash would.
class OwedGame {
public:
    OwedGame(const std::vector<std::string>& args, const std::filesystem::path& errFile) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        std::vector<std::string> argv = {TN_TRIPLENEST_EXE, "--headless", "--driver"};
        argv.insert(argv.end(), args.begin(), args.end());
        _pid = ::fork();
        if (_pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) ::dup2(err, 2);
            ::close(in[1]);
            ::close(out[0]);
            std::vector<char*> cargv;
            for (std::string& a : argv) cargv.push_back(a.data());
            cargv.push_back(nullptr);
            ::execv(cargv[0], cargv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        _in = ::fdopen(in[1], "w");
        _out = ::fdopen(out[0], "r");
    }
    OwedGame(const OwedGame&) = delete;
    OwedGame& operator=(const OwedGame&) = delete;
    ~OwedGame() {
        if (_pid > 0) Kill();
    }

    // Writes one command; its reply is read with Read (several games can run side by side).
    void Write(const std::string& command) {
        if (!_in) return;
        std::fprintf(_in, "%s\n", command.c_str());
        std::fflush(_in);
    }
    // The next reply; null once the game has ended.
    nlohmann::json Read() {
        if (!_out) return nullptr;
        std::string line;
        char buf[1 << 16];
        while (std::fgets(buf, sizeof buf, _out)) {
            line += buf;
            if (!line.empty() && line.back() == '\n') break;
        }
        if (line.empty()) return nullptr;
        return nlohmann::json::parse(line, nullptr, false);
    }
    int OutFd() const { return _out ? ::fileno(_out) : -1; }
    nlohmann::json Send(const std::string& command) {
        Write(command);
        return Read();
    }

    // SIGKILL, as a crash or a power cut would end it.
    void Kill() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGKILL);
        Reap();
    }
    // Closes its input and returns its exit code (-1 when it did not exit by itself).
    int Finish() {
        if (_in) std::fclose(_in);
        _in = nullptr;
        return Reap();
    }

private:
    int Reap() {
        int status = 0;
        if (_pid > 0) ::waitpid(_pid, &status, 0);
        _pid = -1;
        if (_in) std::fclose(_in);
        if (_out) std::fclose(_out);
        _in = _out = nullptr;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t _pid = -1;
    FILE* _in = nullptr;
    FILE* _out = nullptr;
};

// One tile of a hand-made stage file.
struct OwedTile {
    float x, y;
    int type;
    bool coin;
};

std::string OwedStage(const std::vector<OwedTile>& tiles) {
    nlohmann::json list = nlohmann::json::array();
    for (const OwedTile& t : tiles)
        list.push_back({{"pos", {{"x", t.x}, {"y", t.y}}},
                        {"pairKey", {{"pairLayer", 0}, {"pairPos", {{"x", 0.0}, {"y", 0.0}}}}},
                        {"layer", 0},
                        {"isPosLocked_Type", true},
                        {"isPosLocked_Characteristic", false},
                        {"eChar", 1},
                        {"eType", t.type},
                        {"eSpecialType", t.coin ? 1 : 0},
                        {"pairColor", {{"r", 0.0}, {"g", 0.0}, {"b", 0.0}, {"a", 0.0}}},
                        {"relatedTileKeyList", nlohmann::json::array()}});
    return nlohmann::json{{"TileDatas", list}}.dump();
}

// Three coin tiles in a row at y 0: one match, three coins for the level.
const std::vector<OwedTile> kOwedCoinRow = {{-1, 0, 8, true}, {0, 0, 8, true}, {1, 0, 8, true}};

const std::vector<std::string> kOwedTapCoinRow = {"tap-tile 0 -1 0", "tap-tile 0 0 0", "tap-tile 0 1 0"};

std::vector<std::string> OwedJoin(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The first room's build file with every spot built but the last `left` (their first variant each).
int OwedCoins(const nlohmann::json& dump) { return dump["gameData"]["coin"].get<int>(); }
// What the record owes of a reward type (a record without the member owes nothing).
int OwedOf(const nlohmann::json& record, int type) {
    const auto owed = record.find("owedRewardAmounts");
    return owed == record.end() || !owed->is_array() ? 0 : owed->at(static_cast<size_t>(type)).get<int>();
}

bool OwedPopupOpen(const nlohmann::json& dump, const std::string& name) {
    for (const auto& p : dump["popups"])
        if (p == name) return true;
    return false;
}

// What a case writes before the first start.
constexpr int kOwedNoSetup = 0;
constexpr int kOwedRoomOneSpotLeft = 1;   // the first room's build file with one spot left
constexpr int kOwedSundayCoinStage = 2;   // Sunday's daily level: one row of coin tiles

class OwedRewardScenario : public ScenarioTest {
protected:
    void Prepare(int setup) {
        if (setup == kOwedRoomOneSpotLeft) WriteFile(dataDir / "RoomBuildData" / "Liam's room.txt", scenario::FirstRoomBuildFile(11));
        if (setup == kOwedSundayCoinStage)
            WriteFile(overlay / "StageData" / "DailyBonus" / "1" / "Sunday" / "1.json", OwedStage(kOwedCoinRow));
    }

    std::vector<std::string> Args(const std::string& now, const std::string& overlayDir = "") const {
        std::vector<std::string> args = {"--data-dir", dataDir.string(), "--now", now, "--seed", "7"};
        if (!overlayDir.empty()) args.insert(args.end(), {"--assets-overlay", overlayDir});
        return args;
    }
    std::string ScenarioAssets(const std::string& name) const {
        return (std::filesystem::path(TN_TEST_DATA_DIR) / "scenarios" / name).string();
    }
    std::filesystem::path Err(const std::string& name) const { return root / (name + "-stderr.txt"); }

    // Sends each command; every reply must be ok.
    void Play(OwedGame& game, const std::vector<std::string>& commands, const std::string& log) {
        for (const std::string& c : commands) {
            const nlohmann::json reply = game.Send(c);
            ASSERT_TRUE(reply.is_object()) << c << " got no reply; " << ReadFile(Err(log));
            ASSERT_EQ(reply["ok"], true) << c << " -> " << reply.dump().substr(0, 400);
        }
    }

    nlohmann::json DiskRecord() { return nlohmann::json::parse(ReadFile(dataDir / "GameData.txt"), nullptr, false); }

    // The next start: the lobby shows what is owed in its "Reward" popup (when anything is), the
    // press pays it; returns the dump after the payment. `shown` says whether the popup came.
    nlohmann::json StartAndCollect(const std::string& now, bool& shown, const std::string& log = "collect") {
        OwedGame game(Args(now), Err(log));
        nlohmann::json entered;
        Play(game, {"ads fill 0", "start", "idle"}, log);
        entered = game.Send("dump");
        shown = OwedPopupOpen(entered, "Reward");
        if (shown) Play(game, {"press Reward/rewardBtn", "idle"}, log);
        const nlohmann::json after = game.Send("dump");
        EXPECT_EQ(game.Send("quit")["ok"], true);
        EXPECT_EQ(game.Finish(), 0) << ReadFile(Err(log));
        EXPECT_EQ(entered["scene"], "Lobby");
        return after;
    }
};

} // namespace

// The reviewer's case: "Next Level" three times from a new install, then the process is killed.
TEST_F(OwedRewardScenario, AGameKilledRightAfterTheClearsGrantHasItsCoinsOnDiskAtTheNextStart) {
    {
        OwedGame game(Args(kOwedWednesday), Err("played"));
        Play(game, {"start", "autoplay 3"}, "played");
        const nlohmann::json live = game.Send("dump");
        ASSERT_EQ(live["stage"]["index"], 4) << "three clears, each followed by Next Level";
        ASSERT_EQ(OwedCoins(live), 130);
        game.Kill();
    }
    const nlohmann::json disk = DiskRecord();
    ASSERT_TRUE(disk.is_object()) << "the record is on disk";
    EXPECT_EQ(disk["coin"], 130) << "every clear's grant is saved at once";
    OwedGame next(Args(kOwedWednesday), Err("next"));
    Play(next, {"start", "idle"}, "next");
    const nlohmann::json after = next.Send("dump");
    EXPECT_EQ(OwedCoins(after), 130);
    EXPECT_EQ(next.Send("pref-get StageIndex")["value"], 4);
    EXPECT_EQ(next.Send("quit")["ok"], true);
    EXPECT_EQ(next.Finish(), 0);
}

namespace {

// A reward at the moment it is on screen (or paid for), and what the player must have in the end.
struct OwedCase {
    const char* name;
    const char* now;
    int setup;                                          // files before the first start (OwedRewardScenario::Setup)
    std::string assets;                                 // scenario assets dir, or "own" for the test's overlay
    std::vector<std::string> reach;                     // commands that lead to the moment
    std::vector<std::string> popups;                    // open at that moment
    int coinsThen;                                      // the wallet then
    int owedAtLeast;                                    // coins owed then (at least: boxes are random)
    bool paidByQuit;                                    // a quit grants it (it was queued)
};

const std::vector<std::string> kOwedChestStage10 = OwedJoin(
    {{"pref-set StageIndex int 10", "start", "idle"}, kOwedTapCoinRow, {"idle"}, kOwedTapCoinRow, {"wait 1", "idle"}});

const std::vector<std::string> kOwedLastBuild = {
    "pref-set EnterCount int 1",  "pref-set StageIndex int 40", "ads fill 0", "pref-set LastEnterVerision string 2.0.0",
    "start",                      "idle",                       "record set builtCountInRoom 11",
    "record set coin 100",        "press SwipeBtn2",            "idle",
    "press selectMetaBtn",        "idle",                       "press MetaUI0",
    "idle 5",                     "press metaSelectBtn0",       "press buildBtn"};

const std::vector<std::string> kOwedWeeklyBoxes = OwedJoin(
    {{"pref-set EnterCount int 1", "ads fill 0", "start", "idle", "press SwipeBtn3", "idle", "press DailyBonusUI/playBtn",
      "idle"},
     kOwedTapCoinRow,
     // (`idle` does not wait for the boxes growing in or opening.)
     {"idle", "wait 1", "press box0/openBtn", "wait 1", "press box1/openBtn", "wait 1"}});

class OwedRewardCases : public OwedRewardScenario, public ::testing::WithParamInterface<std::tuple<int, bool>> {
public:
    static const std::vector<OwedCase>& Cases() {
        static const std::vector<OwedCase> cases = {
            {"ChestRewardOpen", kOwedWednesday, kOwedNoSetup, "LevelClear", kOwedChestStage10, {"LevelClear", "Reward"}, 110, 30,
             false},
            {"RoomRewardOpen", kOwedWednesday, kOwedRoomOneSpotLeft, "", OwedJoin({kOwedLastBuild, {"idle"}}),
             {"ShowBuildHistory", "Reward"}, 100, 50, false},
            {"RoomHistoryPlaying", kOwedWednesday, kOwedRoomOneSpotLeft, "", OwedJoin({kOwedLastBuild, {"wait 5.5"}}),
             {"ShowBuildHistory"}, 100, 50, false},
            {"WeeklyBoxesOpened", kOwedSunday, kOwedSundayCoinStage, "own", kOwedWeeklyBoxes, {"DailyLevelReward"}, 90,
             3 + 7 + 11, false},
            {"ClearPayoutAtAPause", kOwedWednesday, kOwedNoSetup, "LevelClear",
             OwedJoin({{"pref-set StageIndex int 22", "start", "idle"}, kOwedTapCoinRow, {"idle"}, kOwedTapCoinRow,
                       {"wait 1", "pause"}}),
             {"LevelClear"}, 100, 5, true},
        };
        return cases;
    }
};

} // namespace

// Quit or killed with the reward on screen: the next lobby entry pays it, and the one after pays nothing more.
TEST_P(OwedRewardCases, ARewardOnScreenWhenTheGameEndsIsPaidOnceAtTheNextLobbyEntry) {
    const OwedCase& c = Cases()[static_cast<size_t>(std::get<0>(GetParam()))];
    const bool kill = std::get<1>(GetParam());
    SCOPED_TRACE(std::string(c.name) + (kill ? " killed" : " quit"));
    Prepare(c.setup);
    const std::string assets = c.assets == "own" ? overlay.string() : c.assets.empty() ? "" : ScenarioAssets(c.assets);

    int owed = 0;
    {
        OwedGame game(Args(c.now, assets), Err("reach"));
        Play(game, c.reach, "reach");
        if (HasFatalFailure()) return;
        const nlohmann::json live = game.Send("dump");
        std::vector<std::string> open;
        for (const auto& p : live["popups"]) open.push_back(p);
        EXPECT_EQ(open, c.popups) << "the moment: " << live.dump().substr(0, 300);
        EXPECT_EQ(OwedCoins(live), c.coinsThen);
        owed = OwedOf(live["gameData"], 0);
        EXPECT_GE(owed, c.owedAtLeast) << "owed from the moment it shows";
        if (kill) {
            game.Kill();
        } else {
            EXPECT_EQ(game.Send("quit")["ok"], true);
            EXPECT_EQ(game.Finish(), 0) << ReadFile(Err("reach"));
        }
    }
    const int expected = c.coinsThen + std::max(owed, c.owedAtLeast);
    const nlohmann::json disk = DiskRecord();
    ASSERT_TRUE(disk.is_object()) << "the record is on disk";
    EXPECT_EQ(disk["coin"].get<int>() + OwedOf(disk, 0), expected) << "on disk, paid or owed";

    bool shown = false;
    const nlohmann::json paid = StartAndCollect(c.now, shown);
    EXPECT_EQ(shown, kill || !c.paidByQuit) << "the lobby shows what is still owed";
    EXPECT_EQ(OwedCoins(paid), expected);
    EXPECT_EQ(paid["gameData"]["owedRewardAmounts"], nlohmann::json(std::array<int, 9>{})) << "nothing owed after";

    bool again = true;
    const nlohmann::json later = StartAndCollect(c.now, again, "again");
    EXPECT_FALSE(again) << "paid once";
    EXPECT_EQ(OwedCoins(later), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, OwedRewardCases,
    ::testing::Combine(::testing::Range(0, static_cast<int>(OwedRewardCases::Cases().size())), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
        return std::string(OwedRewardCases::Cases()[static_cast<size_t>(std::get<0>(info.param))].name) +
               (std::get<1>(info.param) ? "Killed" : "Quit");
    });

// The room's 50 coins are owed from the build that completes it: a game killed before its history
// even opens pays them at the next lobby entry, where the room moves on.
TEST_F(OwedRewardScenario, TheRoomsRewardIsOwedFromTheBuildThatCompletesTheRoom) {
    WriteFile(dataDir / "RoomBuildData" / "Liam's room.txt", scenario::FirstRoomBuildFile(11));
    {
        OwedGame game(Args(kOwedWednesday), Err("build"));
        Play(game, OwedJoin({kOwedLastBuild, {"wait 2"}}), "build");
        if (HasFatalFailure()) return;
        const nlohmann::json live = game.Send("dump");
        EXPECT_TRUE(live["popups"].empty()) << "the building moment, before the history";
        EXPECT_EQ(live["gameData"]["builtCountInRoom"], 12);
        game.Kill();
    }
    const nlohmann::json disk = DiskRecord();
    ASSERT_TRUE(disk.is_object()) << "the record is saved with the build";
    EXPECT_EQ(disk["builtCountInRoom"], 12) << "the build is saved at once";
    EXPECT_EQ(OwedOf(disk, 0), 50);
    bool shown = false;
    const nlohmann::json paid = StartAndCollect(kOwedWednesday, shown);
    EXPECT_TRUE(shown);
    EXPECT_EQ(OwedCoins(paid), 150);
    EXPECT_EQ(paid["gameData"]["roomIndex"], 2) << "the finished room gives way to the next";
}

// Giving up a daily level pays what it collected at the lobby's entry (it used to be queued after
// the lobby's grant had run, and then dropped).
TEST_F(OwedRewardScenario, GivingUpADailyLevelPaysWhatItCollectedAtTheLobbysEntry) {
    // Its first part is a row of coin tiles; its second fills the tray with seven kinds (a row of
    // one of each, the other two of each kind in rows above, so every kind can still make triples).
    std::vector<OwedTile> kinds;
    for (float y : {5.0f, 7.0f, 9.0f})
        for (int kind = 1; kind <= 7; ++kind) kinds.push_back({static_cast<float>(kind - 4), y, kind, false});
    WriteFile(overlay / "StageData" / "DailyBonus" / "1" / "Wednesday" / "1.json", OwedStage(kOwedCoinRow));
    WriteFile(overlay / "StageData" / "DailyBonus" / "1" / "Wednesday" / "2.json", OwedStage(kinds));
    std::vector<std::string> fill;
    for (int x = -3; x <= 3; ++x) fill.push_back("tap-tile 0 " + std::to_string(x) + " 5");
    {
        OwedGame game(Args(kOwedWednesday, overlay.string()), Err("daily"));
        Play(game,
             OwedJoin({{"pref-set EnterCount int 1", "ads fill 0", "start", "idle", "press SwipeBtn3", "idle",
                        "press DailyBonusUI/playBtn", "idle"},
                       kOwedTapCoinRow,
                       {"idle"},
                       fill,
                       {"idle", "press LevelFail/stopGameBtn", "idle"}}),
             "daily");
        if (HasFatalFailure()) return;
        const nlohmann::json lobby = game.Send("dump");
        EXPECT_EQ(lobby["scene"], "Lobby");
        EXPECT_TRUE(OwedPopupOpen(lobby, "Reward")) << lobby.dump().substr(0, 300);
        Play(game, {"press Reward/rewardBtn", "idle"}, "daily");
        EXPECT_EQ(OwedCoins(game.Send("dump")), 103) << "the level's three coin tiles";
        EXPECT_EQ(game.Send("quit")["ok"], true);
        EXPECT_EQ(game.Finish(), 0);
    }
    bool again = true;
    const nlohmann::json later = StartAndCollect(kOwedWednesday, again);
    EXPECT_FALSE(again);
    EXPECT_EQ(OwedCoins(later), 103) << "kept, and paid once";
}

namespace {

// One stretch of play for the kill loop, from a fresh data directory.
struct OwedPhase {
    const char* name;
    const char* now;
    int setup;  // as OwedRewardScenario::Prepare
    std::vector<std::string> commands;
};

// The reward kinds a kill may lose: coins, the three boosters and lives, by eRewardType value,
// with the record field that holds each.
const std::pair<int, const char*> kOwedKinds[] = {
    {0, "coin"}, {2, "undoItemCount"}, {3, "putDownItemCount"}, {4, "shuffleItemCount"}, {8, "heartCount"}};

int OwedHeld(const nlohmann::json& record, int type, const char* field) {
    return record[field].get<int>() + OwedOf(record, type);
}

// What the running game at a crash-at owes the player of a type: the record's debt, and never less
// than what its scene has queued and shown without granting.
int OwedEntitled(const nlohmann::json& live, int type, const char* field) {
    const nlohmann::json& record = live["gameData"];
    int pending = 0;
    for (const char* part : {"queued", "shownOwed"})
        if (live.contains(part)) pending += live[part].at(static_cast<size_t>(type)).get<int>();
    return record[field].get<int>() + std::max(OwedOf(record, type), pending);
}

class OwedKillLoop : public OwedRewardScenario {
protected:
    std::filesystem::path RunDir(const std::string& phase, int run) const {
        return root / (phase + "-" + std::to_string(run));
    }
    std::vector<std::string> ArgsIn(const std::filesystem::path& dir, const std::string& now) const {
        return {"--data-dir", (dir / "data").string(), "--now", now, "--seed", "7", "--assets-overlay", overlay.string()};
    }
    void PrepareIn(const std::filesystem::path& dir, int setup) {
        std::filesystem::create_directories(dir / "data");
        if (setup == kOwedRoomOneSpotLeft) WriteFile(dir / "data" / "RoomBuildData" / "Liam's room.txt", scenario::FirstRoomBuildFile(10));
    }
};

// Runs every game's commands side by side, each game on as soon as it has answered; a game whose
// reply does not come has ended (a crash-at). Returns each game's replies.
std::vector<std::vector<nlohmann::json>> OwedRunSideBySide(std::vector<std::unique_ptr<OwedGame>>& games,
                                                           const std::vector<std::vector<std::string>>& commands) {
    std::vector<std::vector<nlohmann::json>> replies(games.size());
    std::vector<size_t> next(games.size(), 0);
    std::vector<bool> waiting(games.size(), false);
    auto sendNext = [&](size_t g) {
        waiting[g] = next[g] < commands[g].size();
        if (waiting[g]) games[g]->Write(commands[g][next[g]++]);
    };
    for (size_t g = 0; g < games.size(); ++g) sendNext(g);
    for (;;) {
        std::vector<pollfd> fds;
        std::vector<size_t> owner;
        for (size_t g = 0; g < games.size(); ++g)
            if (waiting[g] && games[g]->OutFd() >= 0) {
                fds.push_back({games[g]->OutFd(), POLLIN, 0});
                owner.push_back(g);
            }
        if (fds.empty()) break;
        if (::poll(fds.data(), fds.size(), -1) < 0) break;
        for (size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            const size_t g = owner[i];
            nlohmann::json reply = games[g]->Read();  // one line in flight: nothing more is buffered
            if (reply.is_null()) {
                waiting[g] = false;
                continue;
            }
            replies[g].push_back(std::move(reply));
            sendNext(g);
        }
    }
    return replies;
}

} // namespace

// The game killed at frames spread over levels, clears, builds, a room's completion, the weekly
// boxes and a life refill: what the record on disk holds and owes is never less than what the
// running game held and owed at that frame, and the next start pays the debt once.
TEST_F(OwedKillLoop, AKillAtAnyFrameLosesNoGrant) {
    WriteFile(overlay / "StageData" / "DailyBonus" / "1" / "Sunday" / "1.json", OwedStage(kOwedCoinRow));
    const std::vector<std::string> lobby = {"pref-set EnterCount int 1", "ads fill 0", "start", "idle"};
    const std::vector<OwedPhase> phases = {
        {"levels", kOwedWednesday, kOwedNoSetup, {"start", "autoplay 3"}},
        {"builds", kOwedWednesday, kOwedRoomOneSpotLeft,
         {"pref-set EnterCount int 1", "pref-set StageIndex int 40", "ads fill 0",
          "pref-set LastEnterVerision string 2.0.0", "start", "idle", "record set builtCountInRoom 10", "pause",
          "resume", "autoplay 1 build"}},
        {"week", kOwedSunday, kOwedNoSetup,
         OwedJoin({lobby, {"press SwipeBtn3", "idle", "press DailyBonusUI/playBtn", "idle", "autoplay 1"}})},
        {"refill", kOwedWednesday, kOwedNoSetup,
         OwedJoin({lobby, {"press SwipeBtn2", "idle", "record set heartCount 0", "press playBtn", "idle",
                           "press HeartPay/freeFillLifeBtn", "idle", "autoplay 1"}})},
    };
    constexpr int kKillsPerPhase = 4;

    // A run of each phase to its end gives the frames to spread the kills over.
    std::vector<std::unique_ptr<OwedGame>> games;
    std::vector<std::vector<std::string>> commands;
    for (size_t p = 0; p < phases.size(); ++p) {
        const std::filesystem::path dir = RunDir(phases[p].name, 0);
        PrepareIn(dir, phases[p].setup);
        games.push_back(std::make_unique<OwedGame>(ArgsIn(dir, phases[p].now), dir / "stderr.txt"));
        commands.push_back(OwedJoin({phases[p].commands, {"dump", "quit"}}));
    }
    auto replies = OwedRunSideBySide(games, commands);
    std::vector<int> lastFrame;
    for (size_t p = 0; p < phases.size(); ++p) {
        SCOPED_TRACE(phases[p].name);
        ASSERT_EQ(replies[p].size(), commands[p].size()) << ReadFile(RunDir(phases[p].name, 0) / "stderr.txt");
        for (const auto& r : replies[p]) ASSERT_EQ(r["ok"], true) << r.dump().substr(0, 300);
        lastFrame.push_back(replies[p][replies[p].size() - 2]["frame"].get<int>());
        EXPECT_EQ(games[p]->Finish(), 0);
    }

    // The kills.
    struct Kill {
        size_t phase;
        int frame;
        std::filesystem::path dir;
    };
    std::vector<Kill> kills;
    games.clear();
    commands.clear();
    for (size_t p = 0; p < phases.size(); ++p)
        for (int k = 1; k <= kKillsPerPhase; ++k) {
            const Kill kill{p, lastFrame[p] * k / (kKillsPerPhase + 1), RunDir(phases[p].name, k)};
            PrepareIn(kill.dir, phases[p].setup);
            games.push_back(std::make_unique<OwedGame>(ArgsIn(kill.dir, phases[p].now), kill.dir / "stderr.txt"));
            commands.push_back(OwedJoin({{"crash-at " + std::to_string(kill.frame) + " " + (kill.dir / "live.json").string()},
                                         phases[p].commands,
                                         {"quit"}}));
            kills.push_back(kill);
        }
    replies = OwedRunSideBySide(games, commands);
    games.clear();  // reaped

    int lost = 0, checked = 0;
    std::vector<size_t> owing;
    std::map<size_t, nlohmann::json> killedRecord;
    for (size_t i = 0; i < kills.size(); ++i) {
        const Kill& kill = kills[i];
        SCOPED_TRACE(std::string(phases[kill.phase].name) + " killed at frame " + std::to_string(kill.frame));
        ASSERT_LT(replies[i].size(), commands[i].size()) << "the game ran to its end: the frames are not the reference's";
        for (const auto& r : replies[i]) EXPECT_EQ(r["ok"], true) << r.dump().substr(0, 300);
        const nlohmann::json live = nlohmann::json::parse(ReadFile(kill.dir / "live.json"), nullptr, false);
        ASSERT_TRUE(live.is_object()) << "no live state written at the kill";
        nlohmann::json disk = nlohmann::json::parse(ReadFile(kill.dir / "data" / "GameData.txt"), nullptr, false);
        if (!live["gameData"].is_object()) continue;  // between scenes: no live record to compare
        ++checked;
        // Killed before its first save, a first start comes back as a new record: what one holds.
        if (!std::filesystem::exists(kill.dir / "data" / "GameData.txt"))
            disk = {{"coin", 100}, {"undoItemCount", 1}, {"putDownItemCount", 1}, {"shuffleItemCount", 1}, {"heartCount", 5},
                    {"owedRewardAmounts", std::array<int, 9>{}}};
        ASSERT_TRUE(disk.is_object()) << "the record on disk reads";
        for (const auto& [type, field] : kOwedKinds) {
            const int held = OwedEntitled(live, type, field);
            const int kept = OwedHeld(disk, type, field);
            if (kept < held) {
                ++lost;
                ADD_FAILURE() << field << ": the running game held and owed " << held << ", the disk " << kept;
            }
        }
        if (disk["owedRewardAmounts"] != nlohmann::json(std::array<int, 9>{})) owing.push_back(i);
        killedRecord[i] = disk;
    }
    EXPECT_EQ(lost, 0);
    EXPECT_GE(checked, static_cast<int>(kills.size()) / 2) << "most kills land in a scene";

    // The next start pays what a kill left owed, once.
    std::vector<std::vector<std::string>> first(owing.size(), {"ads fill 0", "start", "idle", "dump"});
    for (size_t i : owing) {
        const Kill& kill = kills[i];
        games.push_back(std::make_unique<OwedGame>(ArgsIn(kill.dir, phases[kill.phase].now), kill.dir / "next.txt"));
    }
    replies = OwedRunSideBySide(games, first);
    std::vector<std::vector<std::string>> rest;
    for (size_t j = 0; j < owing.size(); ++j) {
        const bool shown = replies[j].size() == 4 && OwedPopupOpen(replies[j][3], "Reward");
        EXPECT_TRUE(shown) << phases[kills[owing[j]].phase].name << " at " << kills[owing[j]].frame
                           << ": the lobby shows the debt";
        rest.push_back(OwedJoin({shown ? std::vector<std::string>{"press Reward/rewardBtn", "idle"} : std::vector<std::string>{},
                                 {"dump", "quit"}}));
    }
    auto paid = OwedRunSideBySide(games, rest);
    for (size_t j = 0; j < owing.size(); ++j) {
        const Kill& kill = kills[owing[j]];
        SCOPED_TRACE(std::string(phases[kill.phase].name) + " killed at frame " + std::to_string(kill.frame));
        ASSERT_GE(paid[j].size(), 2u);
        const nlohmann::json& killed = killedRecord[owing[j]];
        const nlohmann::json& after = paid[j][paid[j].size() - 2]["gameData"];
        EXPECT_EQ(after["owedRewardAmounts"], nlohmann::json(std::array<int, 9>{}));
        // Coins and boosters: exactly what was held plus what was owed (lives also follow the clock).
        for (const auto& [type, field] : kOwedKinds)
            if (type != 8) {
                EXPECT_EQ(after[field].get<int>(), OwedHeld(killed, type, field)) << field << " paid once";
            }
        EXPECT_EQ(games[j]->Finish(), 0);
        const nlohmann::json saved = nlohmann::json::parse(ReadFile(kill.dir / "data" / "GameData.txt"), nullptr, false);
        EXPECT_EQ(saved["owedRewardAmounts"], nlohmann::json(std::array<int, 9>{})) << "paid, and saved as paid";
    }
}
