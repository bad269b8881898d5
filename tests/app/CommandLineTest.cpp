/*
 * These tests check command line handling at two levels. One test calls CommandLine::Parse
 * directly with good and bad argument lists and reads the parsed fields. The others start the real
 * executable through a shell pipe and judge its exit code and printed text. Two helpers do the
 * launching: one captures standard output, the other standard error with the display variables
 * removed.
 */
#include "cli/CommandLine.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the real executable and returns its exit code and standard output.
int RunExe(const std::string& args, std::string& out) {
    // Standard error is thrown away so that `out` holds standard output alone. The unknown option
    // test relies on this when it expects empty output.
    std::string cmd = std::string(TN_TRIPLENEST_EXE) + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    out.clear();
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    // A process that did not exit normally gives -1, the same value as a pipe that could not be
    // opened, so neither can pass for a real exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the real executable without a display; returns its exit code and standard error. The
// timeout only guards against a window that would never close.
int RunWithoutDisplay(const std::string& args, std::string& err) {
    // The order of the redirections matters: standard error is first pointed at the pipe, then
    // standard output is dropped. The other way round, both would go to /dev/null and `err` would
    // stay empty.
    std::string cmd = "timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(TN_TRIPLENEST_EXE) +
                      " " + args + " 2>&1 >/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    err.clear();
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) err.append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(CommandLineTest, ParsesValuesAndRejectsBadOnes) {
    // `ok` is the expected result of Parse. Some cases fail only through a combination, such as
    // --build, which passes with --autoplay but not alone.
    struct Case { std::vector<std::string> args; bool ok; };
    const Case cases[] = {
        {{"--headless", "--seed", "7", "--now", "2026-12-23 10:00:00", "--data-dir", "/tmp/x"}, true},
        {{"--seed", "-1"}, false},
        {{"--seed"}, false},
        {{"--now", "yesterday"}, false},
        {{"--frames", "ten"}, false},
        {{"--driver", "--script", "f"}, false},
        {{"--what"}, false},
        {{"--ads-fill", "0.25", "--ads-fail"}, true},
        {{"--ads-fill", "0"}, true},
        {{"--ads-fill", "1.5"}, false},
        {{"--ads-fill", "-0.1"}, false},
        {{"--ads-fill", "nan"}, false},
        {{"--ads-fill", "half"}, false},
        {{"--ads-fill"}, false},
        {{"--headless", "--autoplay", "3", "--build"}, true},
        {{"--build"}, false},
        {{"--build", "--driver"}, false},
    };
    for (const Case& c : cases) {
        CommandLine cl;
        // A new string for each case, so a message found after a failure comes from that very
        // parse.
        std::string err;
        EXPECT_EQ(cl.Parse(c.args, err), c.ok) << (c.args.empty() ? "" : c.args[0]);
        if (!c.ok) {
            EXPECT_FALSE(err.empty());
        }
    }
    CommandLine cl;
    std::string err;
    // Repeating --assets-overlay adds to the list instead of replacing the earlier value.
    ASSERT_TRUE(cl.Parse({"--assets-overlay", "a", "--assets-overlay", "b", "--seed", "9"}, err));
    EXPECT_EQ(cl.assetsOverlays.size(), 2u);
    EXPECT_EQ(*cl.seed, 9u);
    EXPECT_EQ(cl.adsFill, 1.0f) << "every ad load fills unless told otherwise";
    EXPECT_FALSE(cl.adsFail);
    CommandLine ads;
    ASSERT_TRUE(ads.Parse({"--ads-fill", "0.25", "--ads-fail"}, err));
    EXPECT_EQ(ads.adsFill, 0.25f);
    EXPECT_TRUE(ads.adsFail);
}

TEST(CommandLineTest, ExecutableHelpAndUnknownOption) {
    std::string out;
    EXPECT_EQ(RunExe("--help", out), 0);
    for (const char* opt : {"--headless", "--data-dir", "--assets-overlay", "--seed", "--now", "--offline", "--script",
                            "--driver", "--screenshot", "--ads-fill", "--ads-fail"})
        EXPECT_NE(out.find(opt), std::string::npos) << opt;
    EXPECT_EQ(out.find("--gallery"), std::string::npos);  // developer option stays hidden
    // Where saves go without --data-dir, both ways.
    EXPECT_NE(out.find("$XDG_DATA_HOME/triplenest"), std::string::npos) << out;
    EXPECT_NE(out.find("~/.local/share/triplenest"), std::string::npos) << out;
    // Bad usage exits with 2, apart from the 1 expected below when there is no display.
    EXPECT_EQ(RunExe("--no-such-option", out), 2);
    EXPECT_TRUE(out.empty());
}

TEST(CommandLineTest, WithoutADisplayTheWindowRunSaysSoAndSuggestsHeadless) {
    // The process id keeps test processes that run at the same time out of each other's save
    // folder.
    const std::string data = ::testing::TempDir() + "/no-display-" + std::to_string(::getpid());
    std::string err;
    const int code = RunWithoutDisplay("--data-dir '" + data + "'", err);
    EXPECT_EQ(code, 1) << "exits at once (124 would be the guard's timeout)\n" << err;
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << "no sound probing before the window\n" << err;
}
