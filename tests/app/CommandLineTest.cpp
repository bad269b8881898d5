/*
 * Checks the command line from two sides: the parser is fed argument lists directly, and the built
 * executable is run through a shell for its exit codes, output and screenshots. The two process
 * helpers differ in the stream they capture, standard output in one and standard error in the
 * other. Both give -1 when the shell can't be started or doesn't exit normally, a value no test
 * expects. Files written by the runs carry the process id in their names, so test processes
 * running side by side don't share them.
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
    // The arguments are pasted into a shell command as they are, so callers must quote paths
    // themselves.
    std::string cmd = std::string(TN_TRIPLENEST_EXE) + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    out.clear();
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the real executable without a display; returns its exit code and standard error. The
// timeout only guards against a window that would never close.
int RunWithoutDisplay(const std::string& args, std::string& err) {
    // The order of the redirections matters: standard error is first pointed at the pipe, then
    // standard output alone is discarded. Swapped, both would end in /dev/null and `err` would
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
    struct Case { std::vector<std::string> args; bool ok; };
    // Bad rows cover a missing value, an unreadable one, one out of range and options that exclude
    // each other. "nan" has its own row because every comparison with NaN is false, so a check
    // written as "below 0 or above 1" would let it pass. The window rows 89 and 8193 lie one
    // outside the limits that 90x8192 meets in the next test.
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
        {{"--window", "1080x1920"}, true},
        {{"--headless", "--window", "1080X1920"}, true},
        {{"--window", "1600x900", "--fullscreen"}, true},
        {{"--fullscreen"}, true},
        {{"--window"}, false},
        {{"--window", "1080"}, false},
        {{"--window", "1080x"}, false},
        {{"--window", "x1920"}, false},
        {{"--window", "1080x1920x3"}, false},
        {{"--window", "-540x960"}, false},
        {{"--window", "540x-960"}, false},
        {{"--window", "89x960"}, false},
        {{"--window", "540x8193"}, false},
        {{"--window", "big"}, false},
        {{"--headless", "--fullscreen"}, false},
    };
    for (const Case& c : cases) {
        // A new object per row, so options set by one row can't carry over into the next.
        CommandLine cl;
        std::string err;
        EXPECT_EQ(cl.Parse(c.args, err), c.ok) << (c.args.empty() ? "" : c.args[0]);
        // A refusal must also explain itself, as the message is all that tells the user what was
        // wrong.
        if (!c.ok) {
            EXPECT_FALSE(err.empty());
        }
    }
    CommandLine cl;
    std::string err;
    // A repeated overlay option adds to the list instead of replacing the earlier one. The
    // assertion stops the test before `seed` is dereferenced.
    ASSERT_TRUE(cl.Parse({"--assets-overlay", "a", "--assets-overlay", "b", "--seed", "9"}, err));
    EXPECT_EQ(cl.assetsOverlays.size(), 2u);
    EXPECT_EQ(*cl.seed, 9u);
    EXPECT_EQ(cl.adsFill, 1.0f) << "every ad load fills unless told otherwise";
    EXPECT_FALSE(cl.adsFail);
    CommandLine ads;
    ASSERT_TRUE(ads.Parse({"--ads-fill", "0.25", "--ads-fail"}, err));
    // 0.25 is exact in binary floating point, so plain equality holds here.
    EXPECT_EQ(ads.adsFill, 0.25f);
    EXPECT_TRUE(ads.adsFail);
}

TEST(CommandLineTest, TheWindowIsPortraitUnlessSizedAndTheSizeIsReadWidthFirst) {
    struct Case { std::vector<std::string> args; int w, h; bool fullscreen; };
    // The sizes are never square, so swapped width and height would show. 90x8192 takes the
    // smallest accepted width and the largest accepted height.
    const Case cases[] = {
        {{}, 540, 960, false},
        {{"--headless"}, 540, 960, false},
        {{"--window", "1080x1920"}, 1080, 1920, false},
        {{"--window", "1600x900", "--fullscreen"}, 1600, 900, true},
        {{"--fullscreen"}, 540, 960, true},
        {{"--window", "90x8192"}, 90, 8192, false},
    };
    for (const Case& c : cases) {
        CommandLine cl;
        std::string err;
        ASSERT_TRUE(cl.Parse(c.args, err)) << err;
        EXPECT_EQ(cl.windowWidth, c.w);
        EXPECT_EQ(cl.windowHeight, c.h);
        EXPECT_EQ(cl.fullscreen, c.fullscreen);
    }
}

// Headless, --window is the size screenshots are drawn at; without it they stay 540 x 960.
TEST(CommandLineTest, HeadlessScreenshotsAreDrawnAtTheWindowSize) {
    // An empty `window` leaves the option out, which tests the default size.
    struct Case { const char* window; int w, h; };
    const Case cases[] = {{"", 540, 960}, {"--window 1080x1920", 1080, 1920}, {"--window 300x200", 300, 200}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string dir = ::testing::TempDir() + "/window-shot-" + std::to_string(::getpid()) + "-" + std::to_string(n++);
        const std::string png = dir + ".png";
        std::string out;
        ASSERT_EQ(RunExe("--headless --frames 2 --data-dir '" + dir + "' " + c.window + " --screenshot '" + png + "'", out), 0)
            << c.window;
        // The PNG header's IHDR holds the width and height, big-endian, at bytes 16 and 20.
        FILE* f = std::fopen(png.c_str(), "rb");
        ASSERT_NE(f, nullptr) << c.window;
        // 24 bytes reach just to the end of the height field: 8 of signature, 8 of chunk length
        // and type, then 4 each for width and height.
        unsigned char head[24] = {};
        const size_t got = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
        ASSERT_EQ(got, sizeof head);
        // The bytes are unsigned, so values above 127 aren't sign-extended before the shift. A
        // width of 1080 is stored as 0, 0, 4, 56, and 4 * 256 + 56 gives 1080 back.
        auto be = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
        EXPECT_EQ(be(16), c.w) << c.window;
        EXPECT_EQ(be(20), c.h) << c.window;
        std::remove(png.c_str());
    }
}

TEST(CommandLineTest, ExecutableHelpAndUnknownOption) {
    std::string out;
    EXPECT_EQ(RunExe("--help", out), 0);
    for (const char* opt : {"--headless", "--data-dir", "--assets-overlay", "--seed", "--now", "--offline", "--script",
                            "--driver", "--screenshot", "--ads-fill", "--ads-fail", "--window", "--fullscreen"})
        EXPECT_NE(out.find(opt), std::string::npos) << opt;
    EXPECT_EQ(out.find("--gallery"), std::string::npos);  // developer option stays hidden
    // Where saves go without --data-dir, both ways.
    EXPECT_NE(out.find("$XDG_DATA_HOME/triplenest"), std::string::npos) << out;
    EXPECT_NE(out.find("~/.local/share/triplenest"), std::string::npos) << out;
    // A usage error has exit code 2, apart from the 1 of a run without a display, and leaves
    // standard output empty so that a caller reading it gets no stray text.
    EXPECT_EQ(RunExe("--no-such-option", out), 2);
    EXPECT_TRUE(out.empty());
}

TEST(CommandLineTest, WithoutADisplayTheWindowRunSaysSoAndSuggestsHeadless) {
    // A data directory of its own keeps the run away from the player's real saves.
    const std::string data = ::testing::TempDir() + "/no-display-" + std::to_string(::getpid());
    std::string err;
    const int code = RunWithoutDisplay("--data-dir '" + data + "'", err);
    EXPECT_EQ(code, 1) << "exits at once (124 would be the guard's timeout)\n" << err;
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << "no sound probing before the window\n" << err;
}
