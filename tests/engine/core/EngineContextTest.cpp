// The engine's state lives in one context: a whole reset puts every subsystem back to how a fresh
// run finds it, while Engine::Shutdown keeps what it always kept.
#include "audio/AudioMixer.h"
#include "core/Application.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/EngineContext.h"
#include "core/GameObject.h"
#include "core/Random.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/Screen.h"
#include "core/Time.h"
#include "core/World.h"
#include "engine/storage/TestDirectory.h"
#include "input/Input.h"
#include "platform/Analytics.h"
#include "platform/LocalAnalyticsService.h"
#include "platform/LocalNotificationService.h"
#include "platform/MemoryNotificationService.h"
#include "platform/Network.h"
#include "platform/Notifications.h"
#include "render/Camera.h"
#include "render/Display.h"
#include "render/RenderPipeline.h"
#include "render/Sprite.h"
#include "resources/Resources.h"
#include "resources/Templates.h"
#include "routine/Routine.h"
#include "routine/RoutineScheduler.h"
#include "storage/DataDirectory.h"
#include "storage/Files.h"
#include "storage/PlayerPrefs.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tn::test {
namespace {

// A solid 4 by 4 red square, small enough to write out and parse on each use; the sprite cache
// entry saves it as dot.svg.
const std::string kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4" fill="#f00"/></svg>)";

// Its type is what matters: the analytics check casts the current service to
// LocalAnalyticsService, and this class makes that cast fail.
class QuietAnalytics : public IAnalyticsService {
public:
    void LogEvent(const std::string&, const EventParams&) override {}
};

class Waiter : public Component {
public:
    // It has no end, so once started it stays counted by the scheduler until something removes it.
    Routine Forever() {
        for (;;) co_await NextFrame();
    }
};

// One subsystem's state: `change` moves it away from a fresh run's, `fresh` tells whether it is back.
struct Subsystem {
    const char* name;
    // Runs several times in one process, once per test and once per cycle, so it has to work again
    // after a reset.
    std::function<void(const TestDirectory&)> change;
    // May touch the engine while it looks: the random check draws a number, the sprite check loads
    // a sprite and clears overlays, and the read check writes a file. Call it once per state you
    // want to judge.
    std::function<bool(const TestDirectory&)> fresh;
    // When false, the shutdown test skips the entry, so nothing here asserts that Engine::Shutdown
    // clears it.
    bool keptByShutdown;  // Engine::Shutdown leaves it as it was
};

// A global rather than a fixture member because the captureless lambdas in the table need to reach
// it.
SpriteRef g_firstDot;  // the sprite a change loaded, held so a new load cannot reuse its address

const std::vector<Subsystem>& Subsystems() {
    // The order matters, since the first test applies the changes one after another without a
    // reset and expects each entry to be fresh just before its own change. The time entry steps a
    // frame before the input entry queues its tap, no entry ahead of "objects and world" creates
    // an object, and the only camera is made last.
    static const std::vector<Subsystem> all = {
        {"time", [](const TestDirectory&) { Time::SetTimeScale(3); Engine::Step(); },
         [](const TestDirectory&) { return Time::timeScale() == 1 && Time::frameCount() == 0 && Time::time() == 0; }, false},
        {"clock", [](const TestDirectory&) { Clock::SetVirtual(true); Clock::Set(DateTime::FromParts(2030, 5, 6, 7, 8, 9)); },
         [](const TestDirectory&) { return !Clock::IsVirtual(); }, true},
        {"random", [](const TestDirectory&) { Random::InitState(99); },
         [](const TestDirectory&) {
             // A fresh run's generator gives the same first number as one seeded with 12345.
             // Drawing advances the shared generator, so a second call without a reset would
             // compare its second number with the first one here and fail.
             Rng fresh(12345);
             return Random::generator().NextU64() == fresh.NextU64();
         }, true},
        {"input", [](const TestDirectory&) { Input::QueueTap({10, 20}); },
         [](const TestDirectory&) { return !Input::HasQueuedEvents(); }, false},
        {"objects and world", [](const TestDirectory&) { GameObject::Create("left over"); },
         [](const TestDirectory&) { return World::Count() == 0; }, false},
        {"scene builders", [](const TestDirectory&) { SceneManager::Register("Somewhere", [](Scene&) {}); },
         [](const TestDirectory&) { return !SceneManager::IsRegistered("Somewhere"); }, true},
        {"routines", [](const TestDirectory&) {
             // The routine needs a live component to own it, so this entry also leaves an object
             // in the world.
             auto* w = GameObject::Create("waiter")->AddComponent<Waiter>();
             w->StartRoutine(w->Forever());
         },
         [](const TestDirectory&) { return RoutineScheduler::Count() == 0; }, false},
        {"tweens", [](const TestDirectory&) { Tweens::Move(GameObject::Create("mover")->transform(), {5, 0, 0}, 5); },
         [](const TestDirectory&) { return TweenManager::Count() == 0; }, false},
        {"templates", [](const TestDirectory&) { Templates::Register("Popup/Left", [](Transform*) { return nullptr; }); },
         [](const TestDirectory&) { return !Templates::Has("Popup/Left"); }, true},
        {"screen", [](const TestDirectory&) { Screen::SetSize(100, 200); Screen::SetDpi(300); },
         [](const TestDirectory&) { return Screen::width() == 540 && Screen::height() == 960 && Screen::dpi() == 96; }, true},
        {"application", [](const TestDirectory& d) {
             Application::SetPersistentDataPath(d.Path());
             Application::SetVersion("9.9.9");
         },
         [](const TestDirectory&) { return Application::persistentDataPath().empty() && Application::version() == "0.1.0"; },
         true},
        {"hooks", [](const TestDirectory&) {
             // Both hooks get callables that do nothing, as the check only asks whether they are
             // set. RepeatedCyclesLeaveNothingBehind runs frames while they are in place.
             Engine::lateUpdate = [] {};
             Application::urlOpener = [](const std::string&) {};
         },
         [](const TestDirectory&) { return !Engine::lateUpdate && !Application::urlOpener; }, false},
        {"display and draw settings", [](const TestDirectory&) {
             // A failed ASSERT returns from this lambda only, not from the test that called it, so
             // the settings below would then stay unchanged and the test would go on.
             ASSERT_TRUE(Display::OpenOffscreen(32, 32));
             RenderPipeline::clearColor = Color(1, 0, 1, 1);
             RenderPipeline::partialRedraw = false;
         },
         [](const TestDirectory&) {
             // Red and blue are enough to tell the two colours apart, because the change sets both
             // to 1. The comparison is exact, so a new default colour has to be copied here digit
             // for digit.
             const Color c = RenderPipeline::clearColor;
             return !Display::isOpen() && c.r == 0.09f && c.b == 0.16f && RenderPipeline::partialRedraw;
         }, true},
        {"resources root and overlays", [](const TestDirectory& d) {
             Resources::SetRoot(d / "root");
             // The file is written with its extension but looked up as "Notes/hello", without it.
             d.Write("overlay/Notes/hello.txt", "hi");
             Resources::AddOverlay(d / "overlay");
         },
         [](const TestDirectory& d) { return Resources::Root() != d / "root" && !Resources::Exists("Notes/hello"); }, true},
        {"sprite cache", [](const TestDirectory& d) {
             d.Write("sprites/Sprites/dot.svg", kSvg);
             Resources::AddOverlay(d / "sprites");
             // This load fills the cache. The global reference keeps the sprite alive past the
             // reset, which the comparison in the check depends on.
             g_firstDot = Sprite::Load("Sprites/dot");
             ASSERT_NE(g_firstDot, nullptr);
         },
         [](const TestDirectory& d) {
             // Before the first change in a test there is no earlier sprite to compare with, so
             // the state counts as fresh.
             if (!g_firstDot) return true;
             // Cached, the same sprite comes back; fresh, the file is read again.
             Resources::AddOverlay(d / "sprites");
             // The overlay has to be added again first, since a reset drops it and the file could
             // not be found. A cached sprite gives an equal pointer and so false; a reread file
             // gives a different one and so true.
             const bool fresh = Sprite::Load("Sprites/dot") != g_firstDot;
             // This drops every overlay, including the one from the resources entry. That entry
             // comes earlier in the table, so its own check has already run by then.
             Resources::ClearOverlays();
             return fresh;
         }, true},
        {"audio mixer", [](const TestDirectory&) { ASSERT_TRUE(AudioMixer::main().SetFloat("BGMVolume", -12)); },
         [](const TestDirectory&) {
             // Starts at a value other than the expected 0, so a call that left it unwritten could
             // not pass.
             float db = 1;
             return AudioMixer::main().GetFloat("BGMVolume", db) && db == 0;
         }, true},
        {"key-value store", [](const TestDirectory& d) { ASSERT_TRUE(PlayerPrefs::Open(d / "prefs.sqlite")); },
         [](const TestDirectory&) { return !PlayerPrefs::IsOpen(); }, true},
        {"data directory", [](const TestDirectory& d) { DataDirectory::Set(d / "data"); },
         [](const TestDirectory& d) { return DataDirectory::Get() != d / "data"; }, true},
        {"file read faults", [](const TestDirectory&) { Files::SetReadFault([](const std::string&) { return 5; }); },
         [](const TestDirectory& d) { return Files::ReadAll(d.Write("plain.txt", "x")).has_value(); }, true},
        {"network", [](const TestDirectory&) { Network::SetReachable(false); },
         [](const TestDirectory&) { return Network::IsReachable(); }, true},
        {"analytics", [](const TestDirectory&) { Analytics::Set(std::make_unique<QuietAnalytics>()); },
         [](const TestDirectory&) { return dynamic_cast<LocalAnalyticsService*>(&Analytics::Get()) != nullptr; }, true},
        {"notifications", [](const TestDirectory&) { Notifications::Set(std::make_unique<MemoryNotificationService>()); },
         [](const TestDirectory&) { return dynamic_cast<MemoryNotificationService*>(&Notifications::Get()) == nullptr; }, true},
        {"cameras", [](const TestDirectory&) { GameObject::Create("Main Camera")->AddComponent<Camera>(); },
         [](const TestDirectory&) { return Camera::main() == nullptr; }, false},
    };
    return all;
}

class EngineContextTest : public ::testing::Test {
protected:
    // The variable is set before the reset, so a data directory worked out by the new context
    // falls inside the test's folder.
    void SetUp() override {
        // The default data directory is made under XDG_DATA_HOME: keep it inside the test's folder.
        if (const char* xdg = std::getenv("XDG_DATA_HOME")) savedXdg = xdg;
        // The last argument makes setenv replace an existing value. It copies the string, so the
        // temporary path may go at the end of the statement.
        setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
        Engine::ResetContext();
    }
    // The context goes first, while the test's folder still exists and the variable still points
    // into it. Only then are the sprite released and the environment put back.
    void TearDown() override {
        Engine::ResetContext();
        g_firstDot = nullptr;
        if (savedXdg) setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
    }
    // Built with the fixture, before SetUp runs, so its path is ready for the environment
    // variable.
    TestDirectory dir;
    // Empty means the variable was not set at all, which TearDown restores with unsetenv; a
    // variable set to an empty string is kept apart from that.
    std::optional<std::string> savedXdg;
};

// The changes pile up with no reset between them, so a single reset has to undo all of them
// together.
TEST_F(EngineContextTest, AWholeResetPutsEverySubsystemBackToAFreshRun) {
    for (const Subsystem& s : Subsystems()) {
        SCOPED_TRACE(s.name);
        // The checks before and after the change show that the predicate reacts to it; one that
        // was true all along would make the final loop meaningless.
        EXPECT_TRUE(s.fresh(dir)) << "fresh before the change";
        s.change(dir);
        EXPECT_FALSE(s.fresh(dir)) << "the change shows";
    }
    Engine::ResetContext();
    for (const Subsystem& s : Subsystems()) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(s.fresh(dir)) << "back after the whole reset";
    }
}

// Each entry gets its own reset, unlike in the test above, so a failure points at one subsystem
// and no change carries into the next.
TEST_F(EngineContextTest, ShutdownKeepsWhatItAlwaysKept) {
    // Tests step through several cases with Engine::Shutdown in between and rely on the rest staying.
    for (const Subsystem& s : Subsystems()) {
        if (!s.keptByShutdown) continue;
        SCOPED_TRACE(s.name);
        s.change(dir);
        Engine::Shutdown();
        // "Kept" is read from the predicate still being false: the changed state outlived the
        // shutdown.
        EXPECT_FALSE(s.fresh(dir)) << "kept across Engine::Shutdown";
        Engine::ResetContext();
        EXPECT_TRUE(s.fresh(dir)) << "gone with the context";
    }
}

TEST_F(EngineContextTest, RepeatedCyclesLeaveNothingBehind) {
    // Under the address sanitizer a state left behind by a cycle is reported as a leak at exit.
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        for (const Subsystem& s : Subsystems()) s.change(dir);
        // Frames run with everything changed at once, so the reset comes while an endless routine
        // and a five-second tween are still under way.
        Engine::RunFrames(2);
        Engine::ResetContext();
        // This has to come before the checks below, because asking a subsystem for its state may
        // create it and raise the count.
        EXPECT_EQ(EngineContext::Current().StateCount(), 0u) << "a fresh context holds nothing until asked";
        for (const Subsystem& s : Subsystems()) EXPECT_TRUE(s.fresh(dir)) << s.name;
    }
}

// States of the test's own, to watch the context make and tear them down.
std::vector<std::string>* g_events = nullptr;
// The destructor writes through g_events, so that pointer must be set whenever an Older can be
// destroyed.
struct Older {
    int value = 1;
    ~Older() { g_events->push_back("older"); }
};
struct Newer {
    // Asking for Older inside the constructor means Older is complete before Newer is, which makes
    // Newer the younger of the two and the first to go.
    Newer() { EngineContext::Current().Get<Older>(); }
    ~Newer() {
        // A state going may still reach one made before it.
        g_events->push_back("newer sees " + std::to_string(EngineContext::Current().Get<Older>().value));
    }
};

// Follows two states through creation, teardown and a new start, using the log their destructors
// write.
TEST_F(EngineContextTest, StatesAreMadeOnFirstUseAndGoNewestFirst) {
    std::vector<std::string> events;
    g_events = &events;
    // Starts from an empty context, and Has then looks without creating, so Older is still absent.
    EngineContext::Reset();
    EXPECT_FALSE(EngineContext::Current().Has<Older>());
    EngineContext::Current().Get<Newer>();  // makes Older first
    // Changed from 1 to 7 so the log can tell this instance from a newly made one when Newer's
    // destructor reads it.
    EngineContext::Current().Get<Older>().value = 7;
    EXPECT_EQ(&EngineContext::Current().Get<Older>(), &EngineContext::Current().Get<Older>());
    EngineContext::Destroy();
    EXPECT_EQ(events, (std::vector<std::string>{"newer sees 7", "older"}));
    // Get works straight after Destroy: a new context appears on demand, with a new Older whose
    // value is 1 again rather than 7.
    EXPECT_EQ(EngineContext::Current().Get<Older>().value, 1) << "a new context starts over";
    events.clear();
    EngineContext::Reset();
    // Only the Older made by the previous check existed, as Newer was not asked for again, so a
    // single entry is logged.
    EXPECT_EQ(events, std::vector<std::string>{"older"});
    // The vector is local, so the pointer must not outlast it. TearDown resets the context later,
    // but no Older is left by then to write through it.
    g_events = nullptr;
}

} // namespace
} // namespace tn::test
