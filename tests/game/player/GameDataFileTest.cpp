// The record file: its exact text, lenient reading, damaged files kept aside with a backup to go
// on from, and saves that survive being killed at any moment.
#include "game/player/PlayerFixture.h"

#include "serialize/JsonUtility.h"
#include "TestPaths.h"

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

using namespace tn;
using playertest::kWednesday;
using playertest::PlayerTest;

namespace {

class GameDataFileTest : public PlayerTest {
protected:
    // Files in the data directory whose names start with `prefix`.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& name : Files::ListFiles(dir.Path()))
            if (name.rfind(prefix, 0) == 0) out.push_back(name);
        return out;
    }

    // A record whose every member differs from a new one.
    static GameData Played() {
        GameData d;
        d.heartCount = 3;
        d.coin = 4321;
        d.stackedCoin = 120;
        d.roomIndex = 2;
        d.builtCountInRoom = 4;
        d.undoItemCount = 6;
        d.isBgmOn = false;
        d.curHeartCoolTime = 912.5f;
        d.heartInfiniteTime = 0.1f;
        d.dailyBonusLevelUsedCoinAmounts = {10, 20, 0, 0, 0, 0, 60};
        d.shopCoinRewardedCount = 2;
        d.lastStarterPackOpenedDateTime = "2026-01-03 18:00:00";
        return d;
    }
};

std::string GoldenText() {
    auto text = Files::ReadAll(std::string(TN_TEST_DATA_DIR) + "/game/player/golden/NewGameData.txt");
    EXPECT_TRUE(text.has_value());
    std::string s = text.value_or("");
    if (!s.empty() && s.back() == '\n') s.pop_back();  // an editor may add one; the program must not
    return s;
}

} // namespace

TEST_F(GameDataFileTest, NewRecordOnAWednesdayIsWrittenExactlyAsTheGoldenFile) {
    const GameData fresh;
    EXPECT_EQ(GameDataFile::ToText(fresh), GoldenText());
    ASSERT_TRUE(GameDataFile::Save(SavePath(), fresh));
    EXPECT_EQ(Files::ReadAll(SavePath()).value_or(""), GoldenText());
}

TEST_F(GameDataFileTest, FloatsKeepTheirShortestForm) {
    GameData d;
    d.curHeartCoolTime = 0.1f;
    d.heartInfiniteTime = 86400;
    const std::string text = GameDataFile::ToText(d);
    EXPECT_NE(text.find("\"curHeartCoolTime\":0.1,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"heartInfiniteTime\":86400.0,"), std::string::npos) << text;
}

TEST_F(GameDataFileTest, MissingMemberKeepsItsDefaultAndEveryOtherValueComesFromTheFile) {
    const GameData source = Played();
    Json json = JsonUtility::ToJsonValue(source);
    json.erase("shopCoinRewardedCount");
    json["someFutureMember"] = 12;  // unknown members are ignored
    ASSERT_TRUE(Files::WriteAtomic(SavePath(), JsonUtility::Dump(json)));

    GameDataFile::LoadResult loaded = GameDataFile::Load(SavePath());
    EXPECT_EQ(loaded.source, GameDataFile::Source::File);
    EXPECT_EQ(loaded.data.shopCoinRewardedCount, 0);
    GameData expected = source;
    expected.shopCoinRewardedCount = 0;
    EXPECT_EQ(GameDataFile::ToText(loaded.data), GameDataFile::ToText(expected));
}

TEST_F(GameDataFileTest, LoadOfAGoodFileRefreshesTheBackup) {
    WriteRecord(Played());
    ASSERT_FALSE(Files::Exists(BackupPath()));
    EXPECT_EQ(GameDataFile::Load(SavePath()).source, GameDataFile::Source::File);
    EXPECT_EQ(Files::ReadAll(BackupPath()).value_or(""), GameDataFile::ToText(Played()));
}

TEST_F(GameDataFileTest, DamagedFileIsKeptAsideAndTheGameGoesOnFromTheBackupOrANewRecord) {
    const std::string good = GameDataFile::ToText(Played());
    Json badDate = JsonUtility::ToJsonValue(Played());
    badDate["lastDateTime"] = "07/01/2026 9:30";
    Json badStarter = JsonUtility::ToJsonValue(Played());
    badStarter["lastStarterPackOpenedDateTime"] = "soon";
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"garbage", std::string("\x00\xff\x13garbage{{", 13)},
        {"empty", ""},
        {"not an object", "[1,2,3]"},
        {"bad date", JsonUtility::Dump(badDate)},
        {"bad optional date", JsonUtility::Dump(badStarter)},
    };
    for (bool withBackup : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (withBackup ? " with backup" : " without backup"));
            for (const std::string& name : FilesStartingWith("GameData")) ASSERT_TRUE(Files::Delete(dir / name));
            if (withBackup) {
                ASSERT_TRUE(Files::WriteAtomic(BackupPath(), good));
            }
            ASSERT_TRUE(Files::WriteAtomic(SavePath(), c.bytes));
            log.Clear();

            GameDataFile::LoadResult loaded = GameDataFile::Load(SavePath());

            // The damaged bytes are kept, byte for byte, under a new name.
            const auto aside = FilesStartingWith("GameData.txt.corrupt-20260107-093015");
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(dir / aside[0], loaded.keptAsidePath);
            EXPECT_EQ(Files::ReadAll(dir / aside[0]).value_or("<none>"), c.bytes);
            ASSERT_EQ(log.Problems().size(), 1u) << "one clear line: " << testing::PrintToString(log.Problems());
            EXPECT_NE(log.Problems()[0].find(aside[0]), std::string::npos) << log.Problems()[0];
            if (withBackup) {
                EXPECT_EQ(loaded.source, GameDataFile::Source::Backup);
                EXPECT_EQ(loaded.data.coin, 4321);
                EXPECT_EQ(Files::ReadAll(SavePath()).value_or(""), good) << "the good copy is back in place";
            } else {
                EXPECT_EQ(loaded.source, GameDataFile::Source::NewAfterDamage);
                EXPECT_EQ(GameDataFile::ToText(loaded.data), GameDataFile::ToText(GameData{}));
                EXPECT_FALSE(Files::Exists(SavePath()));
            }
            // Saving afterwards leaves the kept copy alone.
            ASSERT_TRUE(GameDataFile::Save(SavePath(), loaded.data));
            EXPECT_EQ(Files::ReadAll(dir / aside[0]).value_or("<none>"), c.bytes);
        }
    }
}

TEST_F(GameDataFileTest, RepeatedDamageTheSameSecondGetsNumberedNames) {
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Files::WriteAtomic(SavePath(), "oops" + std::to_string(i)));
        GameDataFile::Load(SavePath());
    }
    const auto aside = FilesStartingWith("GameData.txt.corrupt-");
    EXPECT_EQ(aside, (std::vector<std::string>{"GameData.txt.corrupt-20260107-093015",
                                               "GameData.txt.corrupt-20260107-093015-1",
                                               "GameData.txt.corrupt-20260107-093015-2"}));
    EXPECT_EQ(Files::ReadAll(dir / aside[2]).value_or(""), "oops2");
}

TEST_F(GameDataFileTest, SceneManagerStartsFromTheBackupWhenTheFileIsDamaged) {
    GameData saved = Played();
    saved.lastDateTime = kWednesday.ToString();
    saved.lastUserEnterDateTime = kWednesday.ToString();
    ASSERT_TRUE(GameDataFile::Save(SavePath(), saved));
    ASSERT_TRUE(Files::WriteAtomic(SavePath(), "{\"heartCount\":3,\"coin\":43"));  // cut off mid-write by another tool

    auto* manager = MakeManager();
    EXPECT_EQ(manager->gameData.coin, 4321);
    EXPECT_EQ(manager->heartCount, 3);
    manager->SaveData();
    EXPECT_EQ(ReadRecord().coin, 4321);
    EXPECT_EQ(FilesStartingWith("GameData.txt.corrupt-").size(), 1u);
}

TEST_F(GameDataFileTest, SavesKilledAtAnyMomentNeverLeaveAnUnreadableFile) {
    auto* manager = MakeManager();
    // The writer reports 2i-1 as save i begins and 2i when it has returned. Rounds 0..9 kill as soon
    // as the writer runs (arbitrary moments, maybe before any save); the others kill right after a
    // report, so the signal lands at the very start of a save or between two saves.
    for (int round = 0; round < 80; ++round) {
        const int killAt = round < 10 ? 0 : round - 9;
        const int completedSaves = killAt / 2;
        SCOPED_TRACE(testing::Message() << "round " << round << ", kill at report " << killAt);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            for (int i = 1;; ++i) {
                const int begins = 2 * i - 1, ends = 2 * i;
                if (::write(fds[1], &begins, sizeof begins) != sizeof begins) ::_exit(1);
                manager->gameData.coin = 1000 * round + i;
                manager->SaveData();
                if (::write(fds[1], &ends, sizeof ends) != sizeof ends) ::_exit(1);
            }
        }
        ::close(fds[1]);
        int report = 0;
        while (report < killAt) {
            int n = 0;
            if (::read(fds[0], &n, sizeof n) != sizeof n) break;
            report = n;
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer must still have been running";
        ASSERT_EQ(report, killAt);

        for (const std::string& path : {SavePath(), BackupPath()}) {
            if (!Files::Exists(path)) {
                EXPECT_EQ(completedSaves, 0) << path << " must exist after a completed save";
                continue;
            }
            GameData read;
            std::string why;
            auto text = Files::ReadAll(path);
            ASSERT_TRUE(text.has_value()) << path;
            ASSERT_TRUE(GameDataFile::Parse(*text, read, &why)) << path << ": " << why << "\n" << *text;
            if (path == SavePath() && completedSaves > 0) {
                EXPECT_GE(read.coin, 1000 * round + completedSaves);
            }
        }
        EXPECT_EQ(GameDataFile::Load(SavePath()).source,
                  Files::Exists(SavePath()) ? GameDataFile::Source::File : GameDataFile::Source::NewRecord);
        EXPECT_TRUE(FilesStartingWith("GameData.txt.corrupt-").empty());
    }
}
