// The busy watch: a flag held past 30 s of unscaled time logs one warning naming the writer that
// set it; a new hold (off and on again, or another writer) counts from zero. Waits for the player
// are held out by the driver scenario (BusyLessonWait).
#include "game/uiframework/ShippedSceneFixture.h"
#include "game/ResetWorld.h"

#include "core/Application.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "driver/BusyWatch.h"
#include "engine/storage/LogCapture.h"
#include "engine/storage/TestDirectory.h"
#include "platform/Localization.h"
#include "render/Display.h"
#include "storage/PlayerPrefs.h"
#include "uiframework/UIManagerBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace tn;

namespace {

// A scene manager with nothing but the flag (the base keeps it) and an immediate set-up.
class BusyWatchUIManager : public UIManagerBase {
public:
    void CloseLoadingScreenAfterInit(std::function<void()> callback) override {
        if (callback) callback();
    }
};

// One line of a case: set the flag (when `writer` is given), then run `seconds` of frames.
struct BusyWatchStep {
    bool set = false;
    bool on = false;
    std::string writer;
    double seconds = 0;
};
BusyWatchStep BusyOn(const std::string& writer, double seconds) { return {true, true, writer, seconds}; }
// Released by the writer that set it, as a routine that sets and clears the flag itself.
BusyWatchStep BusyOff(double seconds) { return {true, false, "BusyWatchTest::Planted", seconds}; }
BusyWatchStep BusyRun(double seconds) { return {false, false, "", seconds}; }

class BusyWatchFixture : public scenetest::ShippedSceneTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShippedSceneTest::SetUp());
        Display::OpenNull();
        ui = GameObject::Create("UIManager")->AddComponent<BusyWatchUIManager>();
        BusyWatch::Install();
        Engine::Step();
        log.Clear();
    }

    void Play(const std::vector<BusyWatchStep>& steps) {
        for (const BusyWatchStep& s : steps) {
            if (s.set) ui->SetIsAnyActing(s.on, s.writer);
            Engine::RunFrames(static_cast<int>(std::lround(s.seconds / Engine::kFixedDelta)));
        }
    }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const std::string& line : log.Problems())
            if (line.find("busy for") != std::string::npos) out.push_back(line);
        return out;
    }

    UIManagerBase* ui = nullptr;
};

} // namespace

TEST_F(BusyWatchFixture, AHoldPastThirtySecondsWarnsOnceNamingItsWriterAndANewHoldCountsAfresh) {
    struct Case {
        const char* what;
        std::vector<BusyWatchStep> steps;
        std::vector<std::string> warnings;
    };
    const std::string planted = "busy for 30 s, held by BusyWatchTest::Planted";
    const std::string other = "busy for 30 s, held by BusyWatchTest::Other";
    const std::vector<Case> cases = {
        {"held 31 s", {BusyOn("BusyWatchTest::Planted", 31)}, {planted}},
        {"held 90 s: still one warning", {BusyOn("BusyWatchTest::Planted", 90)}, {planted}},
        {"held 29 s", {BusyOn("BusyWatchTest::Planted", 29)}, {}},
        {"released after 20 s, then held 20 s", {BusyOn("BusyWatchTest::Planted", 20), BusyOff(1), BusyOn("BusyWatchTest::Planted", 20)}, {}},
        {"off and on again within one frame", {BusyOn("BusyWatchTest::Planted", 20), BusyOff(0), BusyOn("BusyWatchTest::Planted", 20)}, {}},
        {"another writer takes the held flag", {BusyOn("BusyWatchTest::Planted", 20), BusyOn("BusyWatchTest::Other", 20)}, {}},
        {"another writer holds on past 30 s", {BusyOn("BusyWatchTest::Planted", 20), BusyOn("BusyWatchTest::Other", 31)}, {other}},
        {"the same writer sets it again while held", {BusyOn("BusyWatchTest::Planted", 20), BusyOn("BusyWatchTest::Planted", 11)}, {planted}},
        {"a second long hold warns again", {BusyOn("BusyWatchTest::Planted", 31), BusyOff(1), BusyOn("BusyWatchTest::Planted", 31)}, {planted, planted}},
        {"never set", {BusyRun(40)}, {}},
        {"released before 30 s and left off", {BusyOn("BusyWatchTest::Planted", 20), BusyOff(40)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui->SetIsAnyActing(false, "BusyWatchTest::Reset");
        Engine::Step();
        log.Clear();
        Play(c.steps);
        EXPECT_EQ(Warnings(), c.warnings);
    }
}

TEST_F(BusyWatchFixture, APausedGameStillCountsTheHoldInUnscaledTime) {
    Time::SetTimeScale(0);
    Play({BusyOn("BusyWatchTest::Planted", 31)});
    EXPECT_EQ(Warnings(), std::vector<std::string>{"busy for 30 s, held by BusyWatchTest::Planted"});
}

TEST_F(BusyWatchFixture, ANewSceneManagerHoldsItsOwnCount) {
    Play({BusyOn("BusyWatchTest::Planted", 20)});
    // The next scene's manager takes over in one frame; its first hold counts from zero.
    Object::Destroy(ui->gameObject());
    ui = GameObject::Create("UIManager")->AddComponent<BusyWatchUIManager>();
    Play({BusyOn("BusyWatchTest::Planted", 20)});
    EXPECT_TRUE(Warnings().empty());
    EXPECT_EQ(BusyWatch::LastWriter(), "BusyWatchTest::Planted");
}
