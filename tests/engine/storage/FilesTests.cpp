#include "storage/Files.h"

#include "engine/storage/LogCapture.h"
#include "engine/storage/TestDirectory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using tn::Files;

class FilesTest : public testing::Test {
protected:
    tn::test::TestDirectory dir;
    tn::test::LogCapture log;
};

// Self-describing payloads of 0.5 to 4 MB: "payload <index>\n" and a filler that depends on
// the index, so a torn or mixed file can never equal Payload(k) for any k.
std::string Payload(int index) {
    char header[32];
    std::snprintf(header, sizeof header, "payload %08d\n", index);
    std::string text(header);
    text.append((1u << 19) * (1 + index % 8), static_cast<char>('a' + index % 26));
    return text;
}

// The index if `text` is exactly one complete payload, else -1.
int PayloadIndex(const std::string& text) {
    if (!text.starts_with("payload ")) return -1;
    const int index = std::atoi(text.c_str() + 8);
    return text == Payload(index) ? index : -1;
}

TEST_F(FilesTest, WriteAtomicReplacesContentAndLeavesOnlyTheTarget) {
    const std::string target = dir / "save.json";
    ASSERT_TRUE(Files::WriteAtomic(target, "first"));
    const std::string binary("two\0lines\n\xff", 11);
    ASSERT_TRUE(Files::WriteAtomic(target, binary));
    EXPECT_EQ(Files::ReadAll(target), binary);
    ASSERT_TRUE(Files::WriteAtomic(target, ""));
    EXPECT_EQ(Files::ReadAll(target), "");
    EXPECT_EQ(Files::ListFiles(dir.Path()), std::vector<std::string>{"save.json"});
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(FilesTest, ReadAllOfMissingFileIsNulloptAndLogged) {
    EXPECT_EQ(Files::ReadAll(dir / "missing.txt"), std::nullopt);
    EXPECT_EQ(Files::ReadAll(dir.Path()), std::nullopt); // a directory is not readable as a file
    EXPECT_EQ(log.Problems().size(), 2u);
}

TEST_F(FilesTest, FailedReplaceKeepsTheOldEntryAndRemovesTheTemp) {
    // Missing directory: nothing can be created.
    EXPECT_FALSE(Files::WriteAtomic(dir / "absent/save.json", "x"));
    EXPECT_FALSE(Files::Exists(dir / "absent"));

    // A non-empty directory in the way: the rename fails after the temp was written.
    dir.Write("save.json/keep.txt", "kept");
    EXPECT_FALSE(Files::WriteAtomic(dir / "save.json", "new"));
    EXPECT_EQ(Files::ReadAll(dir / "save.json/keep.txt"), "kept");
    EXPECT_TRUE(Files::ListFiles(dir.Path()).empty()) << "temp file left behind";
    EXPECT_EQ(log.Problems().size(), 2u);
}

TEST_F(FilesTest, WriteFailingHalfwayKeepsTheOldFile) {
    const std::string target = dir / "save.json";
    ASSERT_TRUE(Files::WriteAtomic(target, Payload(0)));
    // A file size limit makes write() fail after a partial write; done in a child so the
    // limit does not leak into the other tests.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(Files::WriteAtomic(target, Payload(1)) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "WriteAtomic reported success despite the failed write";
    EXPECT_EQ(PayloadIndex(*Files::ReadAll(target)), 0);
    EXPECT_EQ(Files::ListFiles(dir.Path()), std::vector<std::string>{"save.json"});
}

struct KillPoint {
    int writesSeen; // completed writes the child reported before the kill
    long spin;      // extra busy iterations, to land at different moments of the next write
};
[[maybe_unused]] std::ostream& operator<<(std::ostream& out, const KillPoint& p) {
    return out << "after " << p.writesSeen << " writes + " << p.spin << " spins";
}

// A child rewrites `target` in a loop and is SIGKILLed at `point`. Returns the payload index
// the file holds afterwards (-1 if torn), after checking nothing else was left but temps.
int KillWriterAt(const std::string& dir, const std::string& target, KillPoint point) {
    EXPECT_TRUE(Files::WriteAtomic(target, Payload(0)));
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -2;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        for (int i = 1; i < 100000; ++i) {
            if (!Files::WriteAtomic(target, Payload(i))) _exit(2);
            const char done = 1;
            if (write(pipeEnds[1], &done, 1) != 1) _exit(3);
        }
        _exit(0);
    }
    close(pipeEnds[1]);
    for (int seen = 0; seen < point.writesSeen; ++seen) {
        char done = 0;
        if (read(pipeEnds[0], &done, 1) != 1) break; // the wait status below says why
    }
    for (long i = 0; i < point.spin; ++i) asm volatile("" ::: "memory"); // a delay the optimizer keeps
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeEnds[0]);
    EXPECT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

    for (const std::string& name : Files::ListFiles(dir)) {
        const std::string prefix = std::filesystem::path(target).filename().string();
        EXPECT_TRUE(name == prefix || name.starts_with(prefix + ".tmp-")) << name;
        if (name != prefix) Files::Delete(dir + "/" + name);
    }
    const std::optional<std::string> text = Files::ReadAll(target);
    return text ? PayloadIndex(*text) : -1;
}

class FilesCrashTest : public FilesTest, public testing::WithParamInterface<KillPoint> {};

// The file must be one complete payload, at least as new as the last finished write.
TEST_P(FilesCrashTest, KilledWriterLeavesACompleteFile) {
    const std::string target = dir / "save.json";
    EXPECT_GE(KillWriterAt(dir.Path(), target, GetParam()), GetParam().writesSeen);
    // The next write still works and wins.
    ASSERT_TRUE(Files::WriteAtomic(target, Payload(7)));
    EXPECT_EQ(PayloadIndex(*Files::ReadAll(target)), 7);
}

INSTANTIATE_TEST_SUITE_P(FilesKillPoints, FilesCrashTest,
                         testing::Values(KillPoint{0, 0}, KillPoint{1, 0}, KillPoint{2, 1000}, KillPoint{3, 100000},
                                         KillPoint{5, 1000000}, KillPoint{8, 10000000}));

// Kills spread over a whole write cycle (open, write, sync, rename), so some land inside
// the write itself: a writer that truncated the target in place would be caught here.
TEST_F(FilesTest, WriterKilledAtSweptMomentsNeverLeavesATornFile) {
    const std::string target = dir / "save.json";
    for (long round = 0; round < 40; ++round) {
        const KillPoint point{1, round * 250000};
        const int index = KillWriterAt(dir.Path(), target, point);
        ASSERT_GE(index, 1) << "round " << round;
    }
}

TEST_F(FilesTest, DirectoriesAndListing) {
    const std::string nested = dir / "a/b/c";
    EXPECT_TRUE(Files::CreateDirectories(nested));
    EXPECT_TRUE(Files::CreateDirectories(nested)); // already there
    EXPECT_TRUE(Files::IsDirectory(nested));
    const std::string file = dir.Write("a/file.txt", "x");
    EXPECT_FALSE(Files::CreateDirectories(file + "/sub"));
    EXPECT_TRUE(Files::Exists(file));
    EXPECT_FALSE(Files::IsDirectory(file));

    dir.Write("list/b.txt", "");
    dir.Write("list/C.txt", "");
    dir.Write("list/a.json", "");
    dir.Write("list/sub/inner.txt", "");
    EXPECT_EQ(Files::ListFiles(dir / "list"), (std::vector<std::string>{"C.txt", "a.json", "b.txt"}));
    EXPECT_TRUE(Files::ListFiles(dir / "nowhere").empty());
}

TEST_F(FilesTest, DeleteAndRename) {
    const std::string file = dir.Write("one.txt", "1");
    ASSERT_TRUE(Files::Rename(file, dir / "two.txt"));
    EXPECT_FALSE(Files::Exists(file));
    EXPECT_EQ(Files::ReadAll(dir / "two.txt"), "1");
    EXPECT_FALSE(Files::Rename(dir / "absent.txt", dir / "three.txt"));

    EXPECT_TRUE(Files::Delete(dir / "two.txt"));
    EXPECT_TRUE(Files::Delete(dir / "two.txt")); // already gone is fine
    dir.Write("tree/x/y.txt", "y");
    EXPECT_FALSE(Files::Delete(dir / "tree")); // not empty
    EXPECT_TRUE(Files::Exists(dir / "tree/x/y.txt"));
    EXPECT_TRUE(Files::DeleteRecursive(dir / "tree"));
    EXPECT_FALSE(Files::Exists(dir / "tree"));
    EXPECT_TRUE(Files::DeleteRecursive(dir / "tree"));
}

TEST(FilesJoin, OneSlashBetweenParts) {
    const struct {
        const char* a;
        const char* b;
        const char* joined;
    } cases[] = {
        {"a", "b", "a/b"},   {"a/", "b", "a/b"},  {"a", "/b", "a/b"}, {"a//", "//b/c", "a/b/c"},
        {"", "b", "b"},      {"a", "", "a"},      {"/", "b", "/b"},   {"/root", "x.txt", "/root/x.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(Files::Join(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

} // namespace

namespace {

TEST_F(FilesTest, LeftoversOfAnEarlierRunWithTheSamePidNeverBlockAWrite) {
    const std::string target = dir / "save.json";
    const std::string pid = std::to_string(getpid());
    // Containers restart with the same pids; an older build named its temps "<path>.tmp-<pid>-<n>".
    for (int n = 0; n < 64; ++n) dir.Write("save.json.tmp-" + pid + "-" + std::to_string(n), "stale");
    ASSERT_TRUE(Files::WriteAtomic(target, "new"));
    EXPECT_EQ(Files::ReadAll(target), "new");
    EXPECT_EQ(Files::RemoveStaleTemps(dir.Path()), 64);
    EXPECT_EQ(Files::ListFiles(dir.Path()), std::vector<std::string>{"save.json"});
}

TEST_F(FilesTest, OnlyOurOwnTemporaryNamesAreSweptAway) {
    struct Case {
        const char* name;
        bool ours;
    };
    const Case cases[] = {
        {"GameData.txt.tmp-12-0123456789abcdef-0", true},
        {"GameData.txt.tmp-12-3", true},  // older builds
        {"Room A.txt.tmp-99-ffffffffffffffff-12", true},
        {"GameData.txt", false},
        {"GameData.txt.tmp-", false},
        {"GameData.txt.tmp-12", false},
        {"GameData.txt.tmp-12-0123456789ABCDEF-0", false},
        {"GameData.txt.tmp-12-0123456789abcde-0", false},
        {"notes.tmp-by-hand", false},
        {".tmp-1-2", false},
        {"prefs.sqlite-wal", false},
    };
    for (const Case& c : cases) dir.Write(std::string("sub/") + c.name, "x");
    dir.Write("sub/deeper/x.json.tmp-1-2", "x");
    for (const Case& c : cases) EXPECT_EQ(Files::IsTempName(c.name), c.ours) << c.name;

    EXPECT_EQ(Files::RemoveStaleTemps(dir / "sub"), 3) << "not recursive by default";
    EXPECT_TRUE(Files::Exists(dir / "sub/deeper/x.json.tmp-1-2"));
    EXPECT_EQ(Files::RemoveStaleTemps(dir.Path(), true), 1);
    for (const Case& c : cases) EXPECT_EQ(Files::Exists(dir / (std::string("sub/") + c.name)), !c.ours) << c.name;
}

TEST_F(FilesTest, ReadErrorsTellAMissingFileFromOneThatCannotBeRead) {
    const std::string file = dir.Write("a.txt", "text");
    int error = -1;
    EXPECT_EQ(Files::ReadAll(file, error), "text");
    EXPECT_EQ(Files::ReadAll(dir / "missing", error), std::nullopt);
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(Files::ReadAll(dir.Path(), error), std::nullopt);
    EXPECT_EQ(error, EISDIR);
    Files::SetReadFault([&file](const std::string& path) { return path == file ? EMFILE : 0; });
    EXPECT_EQ(Files::ReadAll(file, error), std::nullopt);
    EXPECT_EQ(error, EMFILE);
    Files::SetReadFault(nullptr);
    EXPECT_EQ(Files::ReadAll(file, error), "text");
    EXPECT_TRUE(log.Problems().empty()) << "the caller reports";
}

} // namespace
