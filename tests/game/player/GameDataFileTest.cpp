// The record file: its exact text, lenient reading, damaged files kept aside with a backup to go
// on from, and saves that survive being killed at any moment.
#include "game/player/PlayerFixture.h"

#include "serialize/JsonUtility.h"
#include "TestPaths.h"

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <vector>

using namespace tn;
using playertest::kWednesday;
using playertest::PlayerTest;

namespace {

// Nearly every test works the same way: put a known record or damaged bytes at SavePath() or
// BackupPath(), load or save, then compare. Records are compared through ToText or their JSON
// form, so a serialized member is covered without the test having to name it.
class GameDataFileTest : public PlayerTest {
protected:
    // Files in the data directory whose names start with `prefix`.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& name : Files::ListFiles(dir.Path()))
            if (name.rfind(prefix, 0) == 0) out.push_back(name);
        return out;
    }

    // Loads a file holding `source` with one member's value replaced; the log starts empty.
    GameDataFile::LoadResult LoadWithMember(const GameData& source, const char* member, const Json& value) {
        // The value is swapped in the JSON and not in a GameData, because the tests need values
        // that the C++ member could not hold, such as a string for coin or a number past 32 bits.
        Json json = JsonUtility::ToJsonValue(source);
        json[member] = value;
        EXPECT_TRUE(Files::WriteAtomic(SavePath(), JsonUtility::Dump(json)));
        // Cleared between the write and the load, so that a test which expects exactly one problem
        // counts only what Load reports.
        log.Clear();
        return GameDataFile::Load(SavePath());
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
        // 0.1f has no exact binary form, so a record that is written and read back also shows
        // whether the float survives its way through text.
        d.heartInfiniteTime = 0.1f;
        d.dailyBonusLevelUsedCoinAmounts = {10, 20, 0, 0, 0, 0, 60};
        d.shopCoinRewardedCount = 2;
        d.lastStarterPackOpenedDateTime = "2026-01-03 18:00:00";
        return d;
    }
};

// If the file cannot be read, the EXPECT fails the calling test and the empty result makes its
// comparison fail too. Only one final newline is dropped, and only from the expected side, so a
// newline written by the program would still show up as a difference.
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
    // The text and the bytes on disk are checked separately: the first covers the formatting, the
    // second that Save adds nothing to it.
    EXPECT_EQ(GameDataFile::ToText(fresh), GoldenText());
    ASSERT_TRUE(GameDataFile::Save(SavePath(), fresh));
    EXPECT_EQ(Files::ReadAll(SavePath()).value_or(""), GoldenText());
}

TEST_F(GameDataFileTest, FloatsKeepTheirShortestForm) {
    GameData d;
    d.curHeartCoolTime = 0.1f;
    d.heartInfiniteTime = 86400;
    const std::string text = GameDataFile::ToText(d);
    // The comma after the number is part of the search. 0.1f widened to double and printed in full
    // would read 0.10000000149011612 and not match. The next check wants 86400 with its ".0", so a
    // whole value still reads as a float.
    EXPECT_NE(text.find("\"curHeartCoolTime\":0.1,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"heartInfiniteTime\":86400.0,"), std::string::npos) << text;
}

TEST_F(GameDataFileTest, MissingMemberKeepsItsDefaultAndEveryOtherValueComesFromTheFile) {
    const GameData source = Played();
    Json json = JsonUtility::ToJsonValue(source);
    // The source holds 2 here, so the 0 expected below can only be the member's default and not a
    // value carried over from the source.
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

TEST_F(GameDataFileTest, OwedRewardsReadFromTheFileAreNeverBelowZero) {
    struct Case {
        const char* name;
        Json owed;  // null: the member is missing (a file from before it)
        std::array<int32_t, 9> expected;
        size_t problems;
    };
    // Each negative entry is reported by itself: -50 and -1 in one list become 0 and give two
    // problems. A missing or short list is filled up with zeros and gives none, so {7} reads as 7
    // followed by eight zeros.
    const Case cases[] = {
        {"missing: nothing owed", nullptr, {}, 0},
        {"kept as written", Json::array({30, 0, 1, 0, 0, 0, 0, 60, 5}), {30, 0, 1, 0, 0, 0, 0, 60, 5}, 0},
        {"a negative debt owes nothing", Json::array({-50, 0, 2, -1, 0, 0, 0, 0, 0}), {0, 0, 2, 0, 0, 0, 0, 0, 0}, 2},
        {"a shorter list owes nothing more", Json::array({7}), {7, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json json = JsonUtility::ToJsonValue(Played());
        // A null in the table means the member is taken out altogether. Writing it as a JSON null
        // would test a value of the wrong type instead.
        if (c.owed.is_null()) json.erase("owedRewardAmounts");
        else json["owedRewardAmounts"] = c.owed;
        GameData loaded;
        std::vector<std::string> problems;
        // Parse is called without a file here and hands its problems back in the vector, so this
        // test counts them there and not in the log.
        ASSERT_TRUE(GameDataFile::Parse(JsonUtility::Dump(json), loaded, nullptr, &problems));
        EXPECT_EQ(loaded.owedRewardAmounts, c.expected);
        EXPECT_EQ(problems.size(), c.problems) << (problems.empty() ? "" : problems.front());
        EXPECT_EQ(loaded.coin, Played().coin) << "every other member as written";
    }
}

TEST_F(GameDataFileTest, LoadOfAGoodFileRefreshesTheBackup) {
    WriteRecord(Played());
    // WriteRecord leaves no backup behind, so the one found after the load must have been made by
    // Load itself.
    ASSERT_FALSE(Files::Exists(BackupPath()));
    EXPECT_EQ(GameDataFile::Load(SavePath()).source, GameDataFile::Source::File);
    EXPECT_EQ(Files::ReadAll(BackupPath()).value_or(""), GameDataFile::ToText(Played()));
}

// Several saves can land in one frame (a grant, the clear's queue, the stage's save): the same text
// is not written and synced again, but a change, or a missing backup, is.
TEST_F(GameDataFileTest, SavingTheTextFileAndBackupAlreadyHoldWritesNothing) {
    // An atomic write puts a new file in the old one's place, so an unchanged inode shows that
    // nothing was written, which comparing the contents could not. A missing file gives 0, which
    // is why both numbers are checked against 0 before they are used.
    auto inode = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    GameData record = Played();
    ASSERT_TRUE(GameDataFile::Save(SavePath(), record));
    const auto file = inode(SavePath()), backup = inode(BackupPath());
    ASSERT_NE(file, 0u);
    ASSERT_NE(backup, 0u);
    EXPECT_TRUE(GameDataFile::Save(SavePath(), record));
    EXPECT_EQ(inode(SavePath()), file) << "the same text: not replaced";
    EXPECT_EQ(inode(BackupPath()), backup);

    // The main file still holds the same text at this point. A Save that compared only that file
    // would skip the write and leave the player without a backup.
    ASSERT_TRUE(std::filesystem::remove(BackupPath()));
    EXPECT_TRUE(GameDataFile::Save(SavePath(), record));
    EXPECT_EQ(Files::ReadAll(BackupPath()).value_or(""), GameDataFile::ToText(record)) << "a lost backup is written again";

    // Compared with the file as it stands just before (an inode freed earlier may be handed out again).
    const auto beforeChange = inode(SavePath());
    record.coin += 1;
    EXPECT_TRUE(GameDataFile::Save(SavePath(), record));
    EXPECT_NE(inode(SavePath()), beforeChange) << "a change is written";
    EXPECT_EQ(Files::ReadAll(SavePath()).value_or(""), GameDataFile::ToText(record));
    EXPECT_EQ(Files::ReadAll(BackupPath()).value_or(""), GameDataFile::ToText(record));
}

TEST_F(GameDataFileTest, DamagedFileIsKeptAsideAndTheGameGoesOnFromTheBackupOrANewRecord) {
    const std::string good = GameDataFile::ToText(Played());
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The garbage starts with a zero byte, so its length is passed explicitly; a plain C string
    // would end there and be empty. The last case is balanced JSON, 60000 arrays deep, and has to
    // be refused without using up the stack.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"garbage", std::string("\x00\xff\x13garbage{{", 13)},
        {"empty", ""},
        {"not an object", "[1,2,3]"},
        {"nested past any record", std::string(60000, '[') + std::string(60000, ']')},
    };
    for (bool withBackup : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (withBackup ? " with backup" : " without backup"));
            // Clears the record, the backup and the copies kept aside by the previous case.
            // Without this the next copy would get a numbered name and the check for exactly one
            // copy would fail.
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
                // Load does not write the new record itself. The path stays free until the Save
                // below, which must succeed even though the damaged file has just been moved away.
                EXPECT_FALSE(Files::Exists(SavePath()));
            }
            // Saving afterwards leaves the kept copy alone.
            ASSERT_TRUE(GameDataFile::Save(SavePath(), loaded.data));
            EXPECT_EQ(Files::ReadAll(dir / aside[0]).value_or("<none>"), c.bytes);
        }
    }
}

TEST_F(GameDataFileTest, RepeatedDamageTheSameSecondGetsNumberedNames) {
    // Each load takes the damaged file away from SavePath(), so every pass writes a new one. The
    // clock stands still, so all three ask for the same name: the first gets it bare, the next two
    // get -1 and -2.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Files::WriteAtomic(SavePath(), "oops" + std::to_string(i)));
        GameDataFile::Load(SavePath());
    }
    const auto aside = FilesStartingWith("GameData.txt.corrupt-");
    EXPECT_EQ(aside, (std::vector<std::string>{"GameData.txt.corrupt-20260107-093015",
                                               "GameData.txt.corrupt-20260107-093015-1",
                                               "GameData.txt.corrupt-20260107-093015-2"}));
    // The last bytes written must be under the last number, which shows that a later copy takes a
    // new name and does not replace an earlier one.
    EXPECT_EQ(Files::ReadAll(dir / aside[2]).value_or(""), "oops2");
}

TEST_F(GameDataFileTest, SceneManagerStartsFromTheBackupWhenTheFileIsDamaged) {
    GameData saved = Played();
    saved.lastDateTime = kWednesday.ToString();
    saved.lastUserEnterDateTime = kWednesday.ToString();
    // Save fills both the file and the backup. The next line then cuts off only the file, so the
    // backup is the one place where 4321 can still be found.
    ASSERT_TRUE(GameDataFile::Save(SavePath(), saved));
    ASSERT_TRUE(Files::WriteAtomic(SavePath(), "{\"heartCount\":3,\"coin\":43"));  // cut off mid-write by another tool

    auto* manager = MakeManager();
    EXPECT_EQ(manager->gameData.coin, 4321);
    EXPECT_EQ(manager->heartCount, 3);
    manager->SaveData();
    EXPECT_EQ(ReadRecord().coin, 4321);
    // Still one copy after both the start and the save: the record put back from the backup is not
    // itself taken for damage.
    EXPECT_EQ(FilesStartingWith("GameData.txt.corrupt-").size(), 1u);
}

TEST_F(GameDataFileTest, SavesKilledAtAnyMomentNeverLeaveAnUnreadableFile) {
    auto* manager = MakeManager();
    // The writer reports 2i-1 as save i begins and 2i when it has returned. Rounds 0..9 kill as soon
    // as the writer runs (arbitrary moments, maybe before any save); the others kill right after a
    // report, so the signal lands at the very start of a save or between two saves; a spin after
    // the report moves it into the save.
    for (int round = 0; round < 300; ++round) {
        // Rounds 10 to 21 kill at reports 1 to 12, and round 22 begins again at 1. Odd reports
        // fall at the start of a save and even ones just after its end.
        const int killAt = round < 10 ? 0 : 1 + (round - 10) % 12;
        // Grows by 5000 steps every twelve rounds, from 0 up to 120000 in the last ones, so each
        // report number is tried with many different delays.
        const long spin = (round / 12) * 5000L;
        // Integer division gives the saves known to be finished. At report 5 the third save has
        // only begun, and 5 / 2 = 2; at report 6 it has returned, and 6 / 2 = 3.
        const int completedSaves = killAt / 2;
        SCOPED_TRACE(testing::Message() << "round " << round << ", kill at report " << killAt);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child never leaves this block in the normal course: it saves until it is killed. If
        // the pipe breaks it ends with _exit, so that it does not run the rest of the test or the
        // fixture's clean-up on files the parent is using.
        if (pid == 0) {
            ::close(fds[0]);
            for (int i = 1;; ++i) {
                const int begins = 2 * i - 1, ends = 2 * i;
                if (::write(fds[1], &begins, sizeof begins) != sizeof begins) ::_exit(1);
                // Each save gets its own coin value, so its text always differs from the last and
                // Save cannot skip it as unchanged. The value also tells which save a file came
                // from: 12003 is the third save of round 12. The parent's manager is untouched,
                // since the child works on its own copy of the memory.
                manager->gameData.coin = 1000 * round + i;
                manager->SaveData();
                if (::write(fds[1], &ends, sizeof ends) != sizeof ends) ::_exit(1);
            }
        }
        ::close(fds[1]);
        int report = 0;
        while (report < killAt) {
            int n = 0;
            // The parent has closed its writing end, so if the child dies early this read returns
            // 0 and the loop ends. The check on report further down then fails, where the test
            // would otherwise hang.
            if (::read(fds[0], &n, sizeof n) != sizeof n) break;
            report = n;
        }
        // The empty asm statement keeps the compiler from removing a loop that has no other
        // effect.
        for (long i = 0; killAt > 0 && i < spin; ++i) asm volatile("" ::: "memory");
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(fds[0]);
        // A child that left through _exit counts as exited and not as signalled, so a round in
        // which the writer stopped by itself cannot pass for a kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer must still have been running";
        ASSERT_EQ(report, killAt);

        // The files are examined just as the kill left them, before Load gets a chance to repair
        // or replace anything.
        for (const std::string& path : {SavePath(), BackupPath()}) {
            if (!Files::Exists(path)) {
                // The directory is not emptied between rounds, so a file may be here from an
                // earlier one. A missing file is acceptable only when this round has no finished
                // save.
                EXPECT_EQ(completedSaves, 0) << path << " must exist after a completed save";
                continue;
            }
            GameData read;
            std::string why;
            auto text = Files::ReadAll(path);
            ASSERT_TRUE(text.has_value()) << path;
            ASSERT_TRUE(GameDataFile::Parse(*text, read, &why)) << path << ": " << why << "\n" << *text;
            if (path == SavePath() && completedSaves > 0) {
                // At least, not exactly: the child may have finished further saves between its
                // last report that was read and the signal. The backup is held only to being
                // readable here.
                EXPECT_GE(read.coin, 1000 * round + completedSaves);
            }
        }
        // Noted before Load runs, because Load can put the backup in the file's place or refresh
        // the backup, and the expected source depends on what was there before.
        const bool hadFile = Files::Exists(SavePath()), hadBackup = Files::Exists(BackupPath());
        const GameDataFile::LoadResult next = GameDataFile::Load(SavePath());
        EXPECT_EQ(next.source, hadFile     ? GameDataFile::Source::File
                               : hadBackup ? GameDataFile::Source::Backup
                                           : GameDataFile::Source::NewRecord);
        if (completedSaves > 0) {
            EXPECT_GE(next.data.coin, 1000 * round + completedSaves) << "saved progress lost";
        }
        // A save cut short must leave the old text or the new one, so the next start has no reason
        // to set anything aside as damaged. What it may find is a temporary file, and Load has to
        // clear that away.
        EXPECT_TRUE(FilesStartingWith("GameData.txt.corrupt-").empty());
        for (const std::string& name : Files::ListFiles(dir.Path()))
            EXPECT_FALSE(Files::IsTempName(name)) << name << " left after the next start";
    }
}

namespace {

// Makes every read of the given paths fail with `error`, for the life of the object.
class ReadFaultFor {
public:
    ReadFaultFor(std::vector<std::string> paths, int error) {
        // The hook belongs to Files as a whole and takes an error number, with 0 meaning that the
        // read goes ahead. The destructor clears the hook and does not bring back an earlier one,
        // so two of these objects must not be alive at once.
        Files::SetReadFault([paths = std::move(paths), error](const std::string& path) {
            return std::find(paths.begin(), paths.end(), path) != paths.end() ? error : 0;
        });
    }
    ~ReadFaultFor() { Files::SetReadFault(nullptr); }
    // With copies, the first one destroyed would switch the fault off while the other still seemed
    // to be in force.
    ReadFaultFor(const ReadFaultFor&) = delete;
    ReadFaultFor& operator=(const ReadFaultFor&) = delete;
};

} // namespace

TEST_F(GameDataFileTest, MissingFileGoesOnFromTheBackupAndTheFirstSaveKeepsThatProgress) {
    const std::string good = GameDataFile::ToText(Played());
    ASSERT_TRUE(Files::WriteAtomic(BackupPath(), good));
    ASSERT_FALSE(Files::Exists(SavePath()));

    // No file but a backup is not a first start. If the manager began with a new record here, its
    // first save would also replace the backup, and the progress would be gone from both places.
    auto* manager = MakeManager();
    EXPECT_EQ(manager->gameData.coin, 4321);
    EXPECT_EQ(manager->heartCount, 3);
    ASSERT_FALSE(log.Problems().empty());
    EXPECT_NE(log.Problems()[0].find("backup"), std::string::npos) << log.Problems()[0];
    EXPECT_EQ(Files::ReadAll(SavePath()).value_or(""), good) << "the backup is put back in place";

    manager->SaveData();
    GameData backup;
    ASSERT_TRUE(GameDataFile::Parse(Files::ReadAll(BackupPath()).value_or(""), backup));
    EXPECT_EQ(backup.coin, 4321) << "the first save must not put a new record over the good backup";
    EXPECT_EQ(ReadRecord().coin, 4321);
}

TEST_F(GameDataFileTest, FileThatCannotBeReadIsNeverKeptAsideNorSavedOver) {
    const std::string good = GameDataFile::ToText(Played());
    GameData older = Played();
    // The backup gets a different amount from the file, 999 against 4321, so the loaded coin shows
    // which of the two was used.
    older.coin = 999;
    const std::string olderText = GameDataFile::ToText(older);
    struct Case {
        const char* name;
        int error;  // 0: a directory stands where the file should be
    };
    const Case cases[] = {{"too many open files", EMFILE}, {"I/O error", EIO}, {"permission", EACCES},
                          {"a directory in its place", 0}};
    int n = 0;
    for (bool withBackup : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (withBackup ? " with backup" : " without backup"));
            // Every case has its own directory, because a path that could not be read is refused
            // for the rest of the run. With a shared path, the first case would decide the result
            // of all the later ones.
            const std::string sub = dir / ("case" + std::to_string(n++));
            ASSERT_TRUE(Files::CreateDirectories(sub));
            const std::string path = sub + "/GameData.txt";
            const std::string backup = GameDataFile::BackupPath(path);
            if (c.error == 0) {
                // The entry inside lets the test see afterwards that the directory was neither
                // removed nor replaced.
                ASSERT_TRUE(Files::CreateDirectories(path + "/inside"));
            } else {
                ASSERT_TRUE(Files::WriteAtomic(path, good));
            }
            if (withBackup) {
                ASSERT_TRUE(Files::WriteAtomic(backup, olderText));
            }
            log.Clear();

            GameDataFile::LoadResult loaded;
            {
                // For the directory case the error is 0, so the hook lets the read through and the
                // failure comes from the file system itself. The block ends the fault right after
                // Load, so that the Save further down meets a disk that works again.
                ReadFaultFor fault({path}, c.error);
                loaded = GameDataFile::Load(path);
            }
            if (withBackup) {
                EXPECT_EQ(loaded.source, GameDataFile::Source::Backup);
                EXPECT_EQ(loaded.data.coin, 999);
            } else {
                // Kept apart from NewAfterDamage: the file may be perfectly good and only out of
                // reach for now, so it must stay where it is.
                EXPECT_EQ(loaded.source, GameDataFile::Source::NewAfterOpenError);
                EXPECT_EQ(loaded.data.coin, GameData{}.coin);
            }
            EXPECT_TRUE(loaded.keptAsidePath.empty());
            ASSERT_FALSE(log.Problems().empty());
            EXPECT_NE(log.Problems()[0].find("cannot read"), std::string::npos) << log.Problems()[0];
            for (const std::string& name : Files::ListFiles(sub))
                EXPECT_EQ(name.find("corrupt"), std::string::npos) << "an unreadable file is not damage: " << name;

            // Reads work again (the disk came back), but this run still never saves over it.
            loaded.data.coin = 5;
            // The result tells about the main file, so it is false even though the same call still
            // writes the record to the backup, as the last check of the case confirms.
            EXPECT_FALSE(GameDataFile::Save(path, loaded.data));
            if (c.error == 0) {
                EXPECT_TRUE(Files::IsDirectory(path + "/inside"));
            } else {
                EXPECT_EQ(Files::ReadAll(path).value_or(""), good);
            }
            GameData kept;
            ASSERT_TRUE(GameDataFile::Parse(Files::ReadAll(backup).value_or(""), kept));
            EXPECT_EQ(kept.coin, 5) << "the progress still goes to the readable backup";
        }
    }
}

TEST_F(GameDataFileTest, GoodFileWithAnUnreadableBackupLeavesTheBackupAlone) {
    const std::string good = GameDataFile::ToText(Played());
    WriteRecord(Played());
    // This text is not a record, so a refresh by either Load or Save would visibly change it. The
    // fault is over by the time of the Save, which must still leave the backup alone and yet
    // report success for the main file.
    ASSERT_TRUE(Files::WriteAtomic(BackupPath(), "older backup"));
    GameDataFile::LoadResult loaded;
    {
        ReadFaultFor fault({BackupPath()}, EIO);
        loaded = GameDataFile::Load(SavePath());
    }
    EXPECT_EQ(loaded.source, GameDataFile::Source::File);
    EXPECT_TRUE(GameDataFile::Save(SavePath(), loaded.data));
    EXPECT_EQ(Files::ReadAll(BackupPath()).value_or(""), "older backup");
    EXPECT_EQ(Files::ReadAll(SavePath()).value_or(""), good);
}

TEST_F(GameDataFileTest, OneBadMemberFallsBackToItsDefaultAndEveryOtherKeepsItsValue) {
    const GameData source = Played();
    const GameData fresh;
    struct Case {
        const char* member;
        Json value;
        std::function<bool(const GameData&)> holds;
        bool warns;
    };
    // A whole number written as 5000.0 is accepted for an integer; 5000.5 is not. 2147483648 and
    // -2147483649 lie one step outside 32 bits and give the default instead of being cut to the
    // nearest limit. One bad entry drops the whole list. An empty text is a bad
    // lastUserEnterDateTime, but it is what an unreadable lastStarterPackOpenedDateTime falls back
    // to.
    const Case cases[] = {
        {"coin", 5000.0, [](const GameData& d) { return d.coin == 5000; }, false},
        {"coin", "5000", [&](const GameData& d) { return d.coin == fresh.coin; }, true},
        {"coin", 2147483648LL, [&](const GameData& d) { return d.coin == fresh.coin; }, true},
        {"coin", -2147483649.0, [&](const GameData& d) { return d.coin == fresh.coin; }, true},
        {"coin", 5000.5, [&](const GameData& d) { return d.coin == fresh.coin; }, true},
        {"heartCount", true, [&](const GameData& d) { return d.heartCount == fresh.heartCount; }, true},
        {"curHeartCoolTime", "soon", [&](const GameData& d) { return d.curHeartCoolTime == fresh.curHeartCoolTime; }, true},
        {"dailyBonusLevelUsedCoinAmounts", Json::array({1, "x"}),
         [&](const GameData& d) { return d.dailyBonusLevelUsedCoinAmounts == fresh.dailyBonusLevelUsedCoinAmounts; }, true},
        {"lastDateTime", "07/01/2026 9:30", [&](const GameData& d) { return d.lastDateTime == fresh.lastDateTime; }, true},
        {"lastDay", 20260107, [&](const GameData& d) { return d.lastDay == fresh.lastDay; }, true},
        {"lastUserEnterDateTime", "", [&](const GameData& d) { return d.lastUserEnterDateTime == fresh.lastUserEnterDateTime; }, true},
        {"lastStarterPackOpenedDateTime", "soon", [](const GameData& d) { return d.lastStarterPackOpenedDateTime.empty(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.member << " = " << c.value.dump());
        GameDataFile::LoadResult loaded = LoadWithMember(source, c.member, c.value);
        EXPECT_EQ(loaded.source, GameDataFile::Source::File) << "the record is kept";
        EXPECT_TRUE(c.holds(loaded.data));
        if (c.warns) {
            ASSERT_EQ(log.Problems().size(), 1u) << testing::PrintToString(log.Problems());
            EXPECT_NE(log.Problems()[0].find(c.member), std::string::npos) << log.Problems()[0];
        } else {
            EXPECT_TRUE(log.Problems().empty()) << testing::PrintToString(log.Problems());
        }
        // Every other member keeps the file's value.
        Json expected = JsonUtility::ToJsonValue(source);
        Json got = JsonUtility::ToJsonValue(loaded.data);
        // The member under test is taken out of both sides, so what is left must match exactly,
        // whatever the bad value turned into.
        expected.erase(c.member);
        got.erase(c.member);
        EXPECT_EQ(JsonUtility::Dump(got), JsonUtility::Dump(expected));
        EXPECT_TRUE(FilesStartingWith("GameData.txt.corrupt-").empty());
    }
}

// A value in range for its type but out of range for the game is clamped, with one line naming
// the member; every other member keeps the file's value.
TEST_F(GameDataFileTest, OutOfRangeValuesAreClampedWithAWarning) {
    const GameData source = Played();
    struct Case {
        const char* member;
        Json value;
        Json read;  // what the record holds afterwards; null: the file's value, without a warning
    };
    // -2147483648 still fits in 32 bits, so it is clamped to 0, while one step lower is a bad
    // value and gives the default. Too small a maxheartCount becomes 5 and not the lowest accepted
    // value, 1. heartInfiniteTime is held between 0 and 86400, both included, so 90000 reads as
    // 86400.
    const Case cases[] = {
        {"coin", -1, 0},
        {"coin", -2147483648LL, 0},
        {"coin", 0, nullptr},
        {"maxheartCount", -1, 5},
        {"maxheartCount", 0, 5},
        {"maxheartCount", 1, nullptr},
        {"heartInfiniteTime", -2.19e-05, 0.0},
        {"heartInfiniteTime", -3600.0, 0.0},
        {"heartInfiniteTime", 0.0, nullptr},
        {"heartInfiniteTime", 86400.0, nullptr},
        {"heartInfiniteTime", 90000.0, 86400.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.member << " = " << c.value.dump());
        GameDataFile::LoadResult loaded = LoadWithMember(source, c.member, c.value);
        EXPECT_EQ(loaded.source, GameDataFile::Source::File) << "the record is kept";
        Json got = JsonUtility::ToJsonValue(loaded.data);
        EXPECT_EQ(got[c.member], c.read.is_null() ? c.value : c.read);
        if (c.read.is_null()) {
            EXPECT_TRUE(log.Problems().empty()) << testing::PrintToString(log.Problems());
        } else {
            ASSERT_EQ(log.Problems().size(), 1u) << testing::PrintToString(log.Problems());
            EXPECT_NE(log.Problems()[0].find(c.member), std::string::npos) << log.Problems()[0];
            EXPECT_NE(log.Problems()[0].find("out of range"), std::string::npos) << log.Problems()[0];
        }
        Json expected = JsonUtility::ToJsonValue(source);
        expected.erase(c.member);
        got.erase(c.member);
        EXPECT_EQ(JsonUtility::Dump(got), JsonUtility::Dump(expected));
    }
}

// The level's countdown of unlimited lives can stop a hair below zero; the file never holds that.
TEST_F(GameDataFileTest, ANegativeUnlimitedLivesTimeIsSavedAsZero) {
    GameData d = Played();
    d.heartInfiniteTime = -2.19e-05f;
    log.Clear();
    ASSERT_TRUE(GameDataFile::Save(SavePath(), d));
    const Json saved = Json::parse(Files::ReadAll(SavePath()).value_or("{}"));
    EXPECT_EQ(saved["heartInfiniteTime"], 0.0);
    ASSERT_EQ(log.Problems().size(), 1u) << testing::PrintToString(log.Problems());
    EXPECT_NE(log.Problems()[0].find("heartInfiniteTime"), std::string::npos) << log.Problems()[0];
    // The clamping is done for the text alone. Save must not change the caller's record, which the
    // running level may still be counting down.
    EXPECT_EQ(d.heartInfiniteTime, -2.19e-05f) << "the record in play is left to its owner";
    log.Clear();
    d.heartInfiniteTime = 0.1f;
    EXPECT_NE(GameDataFile::ToText(d).find("\"heartInfiniteTime\":0.1,"), std::string::npos);
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(GameDataFileTest, LeftoverTemporaryFilesAreRemovedAtTheNextLoadAndNeverBlockASave) {
    WriteRecord(Played());
    const std::string pid = std::to_string(::getpid());
    // Names an earlier run with the same pid left (older builds used only the pid and a counter).
    std::vector<std::string> leftovers;
    // Forty names in a row, so a writer that built its temporary name from the pid and a counter
    // alone would run into one of them on its first saves.
    for (int n = 0; n < 40; ++n) leftovers.push_back("GameData.txt.tmp-" + pid + "-" + std::to_string(n));
    leftovers.push_back("GameData.bak.txt.tmp-" + pid + "-0123456789abcdef-3");
    for (const std::string& name : leftovers) ASSERT_TRUE(Files::WriteAtomic(dir / name, "{\"coin\":1"));
    // Contains ".tmp-" but does not have the form of the game's own temporary names. The clean-up
    // must leave it, so matching on that part alone would delete somebody else's file.
    dir.Write("notes.tmp-by-someone-else", "kept");

    GameData d = Played();
    d.coin = 77;
    // Saving comes before any load here, so the leftovers are still in place and the save has to
    // work around them.
    EXPECT_TRUE(GameDataFile::Save(SavePath(), d));
    EXPECT_EQ(ReadRecord().coin, 77);

    EXPECT_EQ(GameDataFile::Load(SavePath()).data.coin, 77);
    std::vector<std::string> left;
    for (const std::string& name : Files::ListFiles(dir.Path()))
        if (name.find(".tmp-") != std::string::npos) left.push_back(name);
    EXPECT_EQ(left, std::vector<std::string>{"notes.tmp-by-someone-else"});
}

// Kills land while the game copies a damaged file aside and puts the backup in its place: at every
// moment the good record must still be found by the next start.
TEST_F(GameDataFileTest, KilledWhileRestoringTheBackupTheNextStartStillFindsTheRecord) {
    const std::string good = GameDataFile::ToText(Played());
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // Everything goes, including copies kept aside and half-written files from the last round,
        // so that the backup written next is the only good record at the start.
        for (const std::string& name : Files::ListFiles(dir.Path())) ASSERT_TRUE(Files::Delete(dir / name));
        ASSERT_TRUE(Files::WriteAtomic(BackupPath(), good));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // Each pass damages the file, reports, and lets Load copy it aside and restore it from
            // the backup. The report comes before Load, so the parent's delay is counted from
            // about the moment the restore begins. The delays run from 0 to 196000 steps and are
            // gone through three times in the 150 rounds.
            for (int i = 0;; ++i) {
                Files::WriteAtomic(SavePath(), "{\"coin\":43");  // damaged again and again
                const char mark = 1;
                if (::write(fds[1], &mark, 1) != 1) ::_exit(1);
                GameDataFile::Load(SavePath());
            }
        }
        ::close(fds[1]);
        char mark = 0;
        ASSERT_EQ(::read(fds[0], &mark, 1), 1);
        // From the first report on, spread the kill over the copy, the restore and the next damage.
        for (long spin = 0; spin < (round % 50) * 4000L; ++spin) asm volatile("" ::: "memory");
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        ASSERT_TRUE(Files::Exists(SavePath()) || Files::Exists(BackupPath())) << "neither the file nor its backup";
        log.Clear();
        GameDataFile::LoadResult next = GameDataFile::Load(SavePath());
        // Only the coin is fixed. Depending on the moment of the kill, the next start may find the
        // restored file or have to use the backup, and both are right, so the source is printed
        // and not checked.
        EXPECT_EQ(next.data.coin, 4321) << "source " << static_cast<int>(next.source);
        for (const std::string& name : Files::ListFiles(dir.Path()))
            EXPECT_FALSE(Files::IsTempName(name)) << name << " left after the next start";
    }
}
