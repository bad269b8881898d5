/*
 * These tests feed command lines to a Driver inside the test process and read the JSON it writes
 * to a string stream. The fixture puts the clock in virtual mode at a fixed date, so time moves
 * only by frames or by command and results can be compared exactly. Its Run helper insists on one
 * reply line per command; lines without a reply go to ExecuteLine directly. The last test instead
 * starts the real game and presses its buttons.
 */
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Time.h"
#include "driver/CoreCommands.h"
#include "driver/Driver.h"
#include "game/ResetWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

using namespace tn;

namespace {

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Virtual mode comes before the date is set, so every test starts from the same moment and
        // not from the machine's time.
        Clock::SetVirtual(true);
        Clock::Set(DateTime::FromParts(2026, 12, 23, 9, 0, 0));
        RegisterCoreCommands(driver);
    }
    void TearDown() override {
        tn::test::ResetWorld();
    }
    // Runs one line and returns the single JSON reply.
    nlohmann::json Run(const std::string& line) {
        // Drops the output of earlier commands, so the newline count and the parse below see this
        // reply alone.
        out.str("");
        driver.ExecuteLine(line);
        std::string text = out.str();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        return nlohmann::json::parse(text);
    }
    std::ostringstream out;
    // Declared after `out` because it is built with a reference to it, and members are constructed
    // in order of declaration.
    Driver driver{out};
};

} // namespace

TEST(DriverTokenize, QuotesGroupAndHashComments) {
    Driver::Args a;
    std::string err;
    ASSERT_TRUE(Driver::Tokenize("clock \"2026-01-01 10:00:00\"  # set it", a, err));
    // The quotes are removed while the space inside them is kept, so date and time arrive as one
    // argument.
    EXPECT_EQ(a, (Driver::Args{"clock", "2026-01-01 10:00:00"}));
    ASSERT_TRUE(Driver::Tokenize("   # only a comment", a, err));
    // A line holding only a comment is a success with no arguments, not an error.
    EXPECT_TRUE(a.empty());
    EXPECT_FALSE(Driver::Tokenize("clock \"unterminated", a, err));
}

TEST_F(DriverTest, EveryLineGetsOneJsonReplyAndErrorsSayWhy) {
    struct Case { const char* line; bool ok; };
    const Case cases[] = {
        {"frames 3", true}, {"frames", false}, {"frames -1", false}, {"wait 0.5", true}, {"wait x", false},
        {"key back", true}, {"key front", false}, {"tap 1 2", true}, {"tap 1", false}, {"clock +60", true},
        {"clock tomorrow", false}, {"nosuch", false}, {"pref-set K float 1", false}, {"dump", true},
    };
    for (const Case& c : cases) {
        auto r = Run(c.line);
        EXPECT_EQ(r["ok"], c.ok) << c.line;
        if (!c.ok) {
            EXPECT_TRUE(r.contains("error")) << c.line;
        }
    }
    out.str("");
    // Calls the driver directly, since Run would demand exactly one reply and here there must be
    // none.
    driver.ExecuteLine("# comment only");
    EXPECT_TRUE(out.str().empty());
}

TEST_F(DriverTest, TimeCommandsAdvanceFramesAndTheWallClock) {
    int64_t start = Time::frameCount();
    EXPECT_EQ(Run("frames 5")["frames"], 5);
    EXPECT_EQ(Run("wait 1")["frames"], 60);
    // Compared as a difference, so the frame count need not start at zero: 5 + 60 = 65. At 60
    // frames a second that is about 1.08 s, which the clock below prints as one full second.
    EXPECT_EQ(Time::frameCount() - start, 65);
    // The virtual wall clock moves with the frames, and on command.
    EXPECT_EQ(Clock::Now().ToString(), "2026-12-23 09:00:01");
    EXPECT_EQ(Run("clock +3600")["now"], "2026-12-23 10:00:01");
    EXPECT_EQ(Run("clock \"2027-01-01 00:00:00\"")["now"], "2027-01-01 00:00:00");
}

TEST_F(DriverTest, IdleWaitsForBusyChecks) {
    int busyFrames = 10;
    // The check counts its own calls: it reports busy ten times and then free. The counter is
    // captured by reference and must outlive the later `idle` call, which runs this check again.
    driver.busyChecks.push_back([&] { return busyFrames-- > 0; });
    auto r = Run("idle 5");
    EXPECT_EQ(r["idle"], true);
    EXPECT_LE(r["frames"].get<int>(), 12);
    // A second check that is always busy. One such check is enough to keep the driver waiting
    // until the limit of 1 s, or 60 frames, runs out.
    driver.busyChecks.push_back([] { return true; });
    r = Run("idle 1");
    EXPECT_EQ(r["idle"], false);
    EXPECT_EQ(r["frames"], 60);
}

TEST_F(DriverTest, BytesThatAreNotUtf8AreRefusedAndNothingPrintedCanThrow) {
    const char* lines[] = {
        "pref-set K string \xff",            // a stray byte in a value
        "pref-set \xc3\x28 string v",        // a broken two-byte form in a key
        "pref-set K string \xe0\x80\xaf",   // an overlong form
        "pref-set K string \xed\xa0\x80",   // a surrogate
        "pref-set K string \xf4\x90\x80\x80",  // beyond U+10FFFF
        "nosuch\xfe",
    };
    for (const char* line : lines) {
        // Prints the bytes in escaped form, so a failure message stays readable.
        SCOPED_TRACE(::testing::PrintToString(std::string(line)));
        auto r = Run(line);
        EXPECT_EQ(r["ok"], false);
        // Even the unknown command gets this message, so the encoding is checked before the name
        // is looked up.
        EXPECT_EQ(r["error"], "the line is not valid UTF-8");
    }
    // Whatever a command puts in its reply is printed, with replacement characters if need be.
    driver.Register("echo", [](const Driver::Args&, Driver::Json& reply) -> std::string {
        reply["text"] = std::string("caf\xc3\xa9 \xff");
        // An empty string means success; the reply then carries "ok" as true.
        return "";
    });
    auto r = Run("echo");
    EXPECT_EQ(r["ok"], true);
    // The valid two-byte letter passes unchanged, and the stray byte becomes U+FFFD, written as ef
    // bf bd.
    EXPECT_EQ(r["text"], "caf\xc3\xa9 \xef\xbf\xbd");
    EXPECT_EQ(Run("frames 0 # caf\xc3\xa9 \xf0\x9f\x8d\x93")["ok"], true) << "valid UTF-8 passes";
    // A comment is no command, whatever bytes it holds: no reply, as for any comment.
    out.str("");
    driver.ExecuteLine("#\xa4\xa4 not a command");
    driver.ExecuteLine("   # \xff");
    EXPECT_TRUE(out.str().empty());
    EXPECT_EQ(Run("frames 0 # \xff")["ok"], true) << "bytes after the comment mark are not the command's";
}

TEST_F(DriverTest, AClockMoveBeyondTheCalendarIsRefusedAndLeavesTheClock) {
    const std::string before = Clock::Now().ToString();
    // The amounts are seconds. 3e11 is about 9,500 years, which would land past the year 11500,
    // and -7e10 is about 2,200 years, which would land before year 1.
    for (const char* line : {"clock +1e300", "clock -1e300", "clock +3e11", "clock -7e10"}) {
        SCOPED_TRACE(line);
        auto r = Run(line);
        EXPECT_EQ(r["ok"], false);
        EXPECT_EQ(Clock::Now().ToString(), before);
    }
    EXPECT_EQ(Run("clock +86400")["now"], "2026-12-24 09:00:00") << "ordinary moves still work";
}

TEST_F(DriverTest, TheExitStatusSaysWhetherEveryCommandSucceeded) {
    struct Case {
        const char* script;
        int status;
    };
    // In the second script a good command follows the bad one and the status is still 1, so a
    // failure sticks. A script without commands counts as a success.
    const Case cases[] = {{"frames 1\ndump\n", 0}, {"frames 1\nnosuch\ndump\n", 1}, {"frames x\n", 1}, {"# nothing\n", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::ostringstream sink;
        // A new driver for each script, as a failure remembered from one case would spoil the
        // status of the next.
        Driver fresh(sink);
        RegisterCoreCommands(fresh);
        std::istringstream in(c.script);
        EXPECT_EQ(fresh.Run(in), c.status);
    }
}

#include "Scenario.h"

using PressScenario = scenario::ScenarioTest;

// `press` clicks through the event system: an interactable button clicks, a disabled one does not.
TEST_F(PressScenario, PressHonoursInteractableButtons) {
    // The third press names a button that does not exist. It is the only one of the three expected
    // to answer ok:false, while a locked button is merely reported as not clicked.
    auto r = Run("press Play\npress Locked\npress NoSuchButton\ndump\nquit\n", "--gallery");
    ASSERT_EQ(r.exitCode, 1) << "a script with a failed command fails\n" << r.log;
    ASSERT_EQ(r.replies.size(), 5u);
    EXPECT_EQ(r.replies[0]["clicked"], true) << r.replies[0].dump();
    EXPECT_EQ(r.replies[1]["clicked"], false) << r.replies[1].dump();
    EXPECT_EQ(r.replies[2]["ok"], false);
}
