/*
 * Exercises the SQLite-backed preference store through its static calls, then checks both the
 * values read back and the files on disk: the database, its write-ahead log, the backup and the
 * damaged copies set aside. The basic fixture opens a store before each test, while the corruption
 * fixture derived from it leaves that to the tests, which damage the file first. The last fixture
 * starts closed, so that the lazy open through the data directory can be observed. State carries
 * over between static calls, so the database file is altered only while the store is closed.
 */
#include "core/Engine.h"
#include "storage/PlayerPrefs.h"
#include "storage/PrefsReader.h"

#include "engine/storage/LogCapture.h"
#include "engine/storage/TestDirectory.h"
#include "storage/DataDirectory.h"
#include "storage/Files.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using tn::Files;
using tn::PlayerPrefs;

class PrefsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(dbPath)); }
    void TearDown() override { tn::Engine::ResetContext(); }
    // An ASSERT here returns from this helper only. The calling test is marked failed but carries
    // on with its next line.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_FALSE(PlayerPrefs::IsOpen());
        ASSERT_TRUE(PlayerPrefs::Open(dbPath));
    }

    tn::test::TestDirectory dir;
    tn::test::LogCapture log;
    // Must stay declared after dir, because members are initialised in declaration order and this
    // path is built from dir.
    const std::string dbPath = dir / "prefs.sqlite";
};

TEST_F(PrefsTest, ValuesSurviveCloseAndReopen) {
    // The explicit length carries the string past the NUL at index 35. Built from the bare literal
    // it would end there, and neither the embedded NUL nor the tail would be tested.
    const std::string nasty = std::string("it's \"quoted\"; DROP TABLE prefs; --\0tail", 41);
    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::SetInt("level", 12); // overwrite
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetString("name", "Åsa");
    PlayerPrefs::SetString("it's", nasty);
    PlayerPrefs::SetString("", "empty key");
    PlayerPrefs::SetString("blank", "");
    PlayerPrefs::SetInt("switch", 1);
    PlayerPrefs::SetString("switch", "now a string");
    PlayerPrefs::SetInt("gone", 5);
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::Save();
    Reopen();

    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
    // Comparing bit patterns demands the exact float back. 0.1f has no exact binary form, so a
    // store that rounded it on the way would show up here.
    EXPECT_EQ(std::bit_cast<uint32_t>(PlayerPrefs::GetFloat("volume")), std::bit_cast<uint32_t>(0.1f));
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Åsa");
    EXPECT_EQ(PlayerPrefs::GetString("it's"), nasty);
    EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
    EXPECT_TRUE(PlayerPrefs::HasKey("blank"));
    EXPECT_EQ(PlayerPrefs::GetString("blank", "default"), "");
    EXPECT_EQ(PlayerPrefs::GetString("switch"), "now a string");
    // The later SetString replaced the integer 1 under the same key, so a key holds one value of
    // one type and the integer read falls back to -1.
    EXPECT_EQ(PlayerPrefs::GetInt("switch", -1), -1);
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(PlayerPrefs::GetInt("gone", 77), 77);
    EXPECT_TRUE(PlayerPrefs::HasKey("it's"));
    EXPECT_FALSE(PlayerPrefs::HasKey("it"));
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(PrefsTest, MissingOrOtherTypedKeysReadAsTheDefault) {
    PlayerPrefs::SetInt("i", 5);
    PlayerPrefs::SetFloat("f", 1.5f);
    PlayerPrefs::SetString("s", "7");
    for (const char* key : {"i", "f", "s"}) EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;

    EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
    // The stored string is "7", yet the result is the default: text is not parsed into a number.
    // Likewise the integer 5 below is not widened to 5.0f.
    EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("i", -2.0f), -2.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("s", -2.0f), -2.0f);
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetString("f", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 9), 9);

    PlayerPrefs::DeleteAll();
    // Reopening shows that the deletion reached the file and not just the open connection.
    Reopen();
    for (const char* key : {"i", "f", "s"}) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

// "Committed at once": another connection sees each write without Close or Save.
TEST_F(PrefsTest, EachWriteIsVisibleToAnotherConnectionImmediately) {
    // Opened before the first write, so each value below has to reach a connection that already
    // exists.
    tn::PrefsReader other(dbPath);
    ASSERT_TRUE(other.isOpen());
    EXPECT_EQ(other.JournalMode(), "wal");
    PlayerPrefs::SetInt("score", 41);
    EXPECT_EQ(other.RawValue("score"), "41");
    PlayerPrefs::SetInt("score", 42);
    EXPECT_EQ(other.RawValue("score"), "42");
    PlayerPrefs::DeleteKey("score");
    EXPECT_EQ(other.RawValue("score"), std::nullopt);
}

enum class Damage { Garbage, DamagedTablePage };

class PrefsCorruptionTest : public PrefsTest, public testing::WithParamInterface<Damage> {
protected:
    void SetUp() override {} // each test opens after damaging the file

    // Leaves a database with one key whose file is then damaged; returns the damaged bytes.
    std::string Damaged() {
        // The two kinds of damage differ in how early they show. Plain text fails as soon as the
        // header is read, while a bad table page sits behind a header that still looks right.
        if (GetParam() == Damage::Garbage) {
            std::string garbage;
            for (int i = 0; i < 300; ++i) garbage += "this is not a database, just text. ";
            dir.Write("prefs.sqlite", garbage);
            return garbage;
        }
        // EXPECT is used because ASSERT needs a function returning void, and this one returns the
        // bytes.
        EXPECT_TRUE(PlayerPrefs::Open(dbPath));
        // 50 values of 100 characters make 5000 bytes, more than one 4096-byte page, so the table
        // data fills the range overwritten below.
        for (int i = 0; i < 50; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
        PlayerPrefs::Close(); // checkpoints the WAL into the main file
        // A log left behind could supply good copies of the pages about to be damaged, and the
        // damage would go unnoticed.
        EXPECT_FALSE(Files::Exists(dbPath + "-wal"));
        std::string bytes = *Files::ReadAll(dbPath);
        EXPECT_GE(bytes.size(), 8192u);
        std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\x5a'); // page 2, past the intact header
        EXPECT_TRUE(Files::WriteAtomic(dbPath, bytes));
        return bytes;
    }
};

TEST_P(PrefsCorruptionTest, CorruptFileWithoutABackupIsMovedAsideAndAFreshOneWorks) {
    const std::string damaged = Damaged();
    // Without this the store could be restored from the backup instead of starting fresh. Delete
    // also succeeds when there is no such file, as in the garbage case.
    ASSERT_TRUE(Files::Delete(dbPath + ".bak"));
    ASSERT_TRUE(PlayerPrefs::Open(dbPath));
    EXPECT_FALSE(log.Problems().empty());
    EXPECT_EQ(Files::ReadAll(dbPath + ".corrupt-1"), damaged);
    EXPECT_FALSE(PlayerPrefs::HasKey("key1"));

    PlayerPrefs::SetInt("fresh", 2);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 2);
    // Reopening a sound store must not set it aside, so no second copy may have appeared yet.
    EXPECT_FALSE(Files::Exists(dbPath + ".corrupt-2"));

    // A second damaged file gets the next free name instead of replacing the first.
    PlayerPrefs::Close();
    dir.Write("prefs.sqlite", std::string(5000, '\x01'));
    // A log belonging to the previous database must not be combined with the new bytes.
    Files::Delete(dbPath + "-wal");
    // The clean close has left a backup that holds "fresh", which would bring the key back and
    // fail the last check.
    ASSERT_TRUE(Files::Delete(dbPath + ".bak"));
    ASSERT_TRUE(PlayerPrefs::Open(dbPath));
    EXPECT_EQ(Files::ReadAll(dbPath + ".corrupt-1"), damaged);
    EXPECT_TRUE(Files::Exists(dbPath + ".corrupt-2"));
    EXPECT_FALSE(PlayerPrefs::HasKey("fresh"));
}

// The player's level lives only in the store; its second copy brings it back.
TEST_P(PrefsCorruptionTest, DamagedStoreIsRestoredFromItsBackupWithTheStageIndex) {
    ASSERT_TRUE(PlayerPrefs::Open(dbPath));
    PlayerPrefs::SetInt("StageIndex", 37);
    PlayerPrefs::SetString("UUID", "player-1");
    PlayerPrefs::Close();  // a clean close: the second copy is up to date
    ASSERT_TRUE(Files::Exists(dbPath + ".bak"));
    if (GetParam() == Damage::Garbage) {
        dir.Write("prefs.sqlite", std::string(8192, '\x5a'));
    } else {
        std::string bytes = *Files::ReadAll(dbPath);
        // An SQLite file begins with a 100-byte header. Keeping just that leaves a file that still
        // identifies itself as a database, while the rest of page 1, with the schema, and all
        // later pages are lost.
        std::fill(bytes.begin() + 100, bytes.end(), '\x5a');  // every page past the header
        ASSERT_TRUE(Files::WriteAtomic(dbPath, bytes));
    }
    ASSERT_TRUE(PlayerPrefs::Open(dbPath));
    // The default of -1 tells a lost key apart from the restored 37.
    EXPECT_EQ(PlayerPrefs::GetInt("StageIndex", -1), 37);
    EXPECT_EQ(PlayerPrefs::GetString("UUID"), "player-1");
    EXPECT_TRUE(Files::Exists(dbPath + ".corrupt-1")) << "the damaged file is kept";
    // The restored store is a sound database that takes writes and survives a reopen.
    PlayerPrefs::SetInt("StageIndex", 38);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("StageIndex", -1), 38);
}

INSTANTIATE_TEST_SUITE_P(PrefsDamage, PrefsCorruptionTest, testing::Values(Damage::Garbage, Damage::DamagedTablePage),
                         [](const testing::TestParamInfo<Damage>& info) {
                             // The names become part of the test names, where googletest accepts
                             // only letters, digits and underscores, and they must be unique.
                             return info.param == Damage::Garbage ? std::string("Garbage") : std::string("TablePage");
                         });

TEST_F(PrefsTest, DamagedBackupNeverReplacesAGoodStoreAndIsRenewed) {
    PlayerPrefs::SetInt("StageIndex", 12);
    PlayerPrefs::Close();
    dir.Write("prefs.sqlite.bak", std::string(8192, '\x33'));
    ASSERT_TRUE(PlayerPrefs::Open(dbPath));  // a clean start writes a good copy over the bad one
    EXPECT_EQ(PlayerPrefs::GetInt("StageIndex"), 12);
    // Killed before any clean close: the copy of the start is all there is.
    ASSERT_TRUE(Files::Exists(dbPath + ".bak"));
    // Read while the store is still open, so this copy can only come from Open and not from a
    // later clean close.
    EXPECT_EQ(tn::PrefsReader(dbPath + ".bak").RawValue("StageIndex"), "12");
    PlayerPrefs::Close();
    // With the main file ruined as well, the 12 read below has to come from the backup.
    dir.Write("prefs.sqlite", std::string(8192, '\x5a'));
    Files::Delete(dbPath + "-wal");
    ASSERT_TRUE(PlayerPrefs::Open(dbPath));
    EXPECT_EQ(PlayerPrefs::GetInt("StageIndex"), 12);
}

TEST_F(PrefsTest, WriteAheadLogStaysSmallOverALongSession) {
    const std::string value(3000, 'w');
    std::uintmax_t largest = 0;
    for (int i = 0; i < 1500; ++i) {
        // Cycling through 300 keys rewrites each one five times, and the appended counter makes
        // every value new. The 1500 writes carry about 4.5 MB, far above the limit checked below,
        // so a log that was never cut back would fail.
        PlayerPrefs::SetString("key" + std::to_string(i % 300), value + std::to_string(i));
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(dbPath + "-wal", ec);
        // On an error file_size returns the largest possible value, which would spoil the maximum,
        // so failed readings are skipped.
        if (!ec) largest = std::max(largest, size);
    }
    // Guards against an empty pass: if no log size had been read, largest would still be 0 and
    // satisfy the upper limit.
    EXPECT_GT(largest, 0u);
    EXPECT_LE(largest, 1100u * 1024) << "the log is checkpointed and cut back";
}

TEST_F(PrefsTest, EmptyFileIsAValidNewDatabaseNotCorruption) {
    PlayerPrefs::Close();
    Files::DeleteRecursive(dbPath);
    // The side files belong to the database just deleted and must go too, or the empty file would
    // be opened next to a foreign log.
    Files::Delete(dbPath + "-wal");
    Files::Delete(dbPath + "-shm");
    dir.Write("prefs.sqlite", "");
    ASSERT_TRUE(PlayerPrefs::Open(dbPath));
    PlayerPrefs::SetInt("k", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
    EXPECT_FALSE(Files::Exists(dbPath + ".corrupt-1"));
    EXPECT_TRUE(log.Problems().empty());
}

// DataDirectory and the lazy open of PlayerPrefs share the environment they depend on.
class PrefsDataDirectoryTest : public testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Close();
        // The values are copied into strings because the pointers from getenv may not outlive the
        // setenv calls in the tests.
        for (const char* name : {"XDG_DATA_HOME", "HOME"})
            if (const char* value = std::getenv(name)) _saved.emplace_back(name, value);
    }
    void TearDown() override {
        tn::Engine::ResetContext();
        // Unset first, so a variable that was absent before the test is absent again. The loop
        // then puts back the saved values.
        unsetenv("XDG_DATA_HOME");
        for (const auto& [name, value] : _saved) setenv(name.c_str(), value.c_str(), 1);
    }

    tn::test::TestDirectory dir;
    tn::test::LogCapture log;

private:
    std::vector<std::pair<std::string, std::string>> _saved;
};

TEST_F(PrefsDataDirectoryTest, DefaultIsXdgDataHomeThenHomeAndIsCreated) {
    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    setenv("HOME", (dir / "home").c_str(), 1);
    tn::DataDirectory::Set("");
    EXPECT_EQ(tn::DataDirectory::Get(), dir / "xdg/triplenest");
    EXPECT_TRUE(Files::IsDirectory(dir / "xdg/triplenest"));

    // A relative value is passed over just like an unset variable, and the path under HOME is
    // used.
    for (const char* xdg : {"", "relative/path"}) {
        setenv("XDG_DATA_HOME", xdg, 1);
        tn::DataDirectory::Set("");
        EXPECT_EQ(tn::DataDirectory::Get(), dir / "home/.local/share/triplenest") << "XDG_DATA_HOME=" << xdg;
    }
    unsetenv("XDG_DATA_HOME");
    tn::DataDirectory::Set("");
    EXPECT_EQ(tn::DataDirectory::Get(), dir / "home/.local/share/triplenest");
    EXPECT_TRUE(Files::IsDirectory(dir / "home/.local/share/triplenest"));

    tn::DataDirectory::Set(dir / "chosen/deep");
    EXPECT_EQ(tn::DataDirectory::Get(), dir / "chosen/deep");
    EXPECT_TRUE(Files::IsDirectory(dir / "chosen/deep"));
}

TEST_F(PrefsDataDirectoryTest, FirstUseOpensPrefsInTheDataDirectory) {
    tn::DataDirectory::Set(dir / "data");
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    // Even a read triggers the lazy open, which the next line confirms; choosing the directory
    // alone did not.
    EXPECT_EQ(PlayerPrefs::GetInt("k", 4), 4);
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    PlayerPrefs::SetInt("k", 5);
    PlayerPrefs::Close();
    EXPECT_TRUE(Files::Exists(dir / "data/prefs.sqlite"));
    // The store was closed above, so this read opens it again by itself and finds the 5 in the
    // file.
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 5);
}

TEST_F(PrefsDataDirectoryTest, UnusableLocationGivesDefaultsAndLogsOnce) {
    // A regular file in the path blocks directory creation for any user, whereas a permission bit
    // would not stop a test run as root.
    dir.Write("blocker", "a file where a directory should be");
    tn::DataDirectory::Set(dir / "blocker/data");
    EXPECT_EQ(PlayerPrefs::GetInt("k", 4), 4);
    PlayerPrefs::SetInt("k", 5);
    // The write was dropped, not held in memory, so the read still gives the default 4 and not 5.
    EXPECT_EQ(PlayerPrefs::GetInt("k", 4), 4);
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    // Taken after several failed calls. The count must stay the same after one more write, which
    // shows that the failure is remembered.
    const size_t problems = log.Problems().size();
    EXPECT_GE(problems, 1u);
    PlayerPrefs::SetString("more", "x");
    EXPECT_EQ(log.Problems().size(), problems) << "a failed open is retried on every call";

    // A failed explicit Open does not quietly fall back to the data directory...
    EXPECT_FALSE(PlayerPrefs::Open(dir / "blocker/prefs.sqlite"));
    tn::DataDirectory::Set(dir / "usable");
    // The directory is usable now, so only the remembered failure of the explicit Open keeps this
    // write from creating a store there.
    PlayerPrefs::SetInt("k", 6);
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_FALSE(Files::Exists(dir / "usable/prefs.sqlite"));
    // ...until Close says to start over.
    PlayerPrefs::Close();
    PlayerPrefs::SetInt("k", 6);
    EXPECT_TRUE(Files::Exists(dir / "usable/prefs.sqlite"));
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 6);
}

} // namespace
