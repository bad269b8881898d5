// The frame contract, phase by phase, over two frames: input, Start/Update, scene change, routines,
// tweens, the late hook, end-of-frame destroys, draw.
#include "engine/EngineFixture.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/Time.h"
#include "routine/RoutineScheduler.h"
#include "tween/Tween.h"
#include "tween/Tweens.h"

#include <string>
#include <vector>

using namespace tn;

namespace {

std::vector<std::string>* g_log = nullptr;

void Log(const std::string& what) { g_log->push_back(std::to_string(Time::frameCount()) + " " + what); }

Routine Ticker(const char* name) {
    for (;;) {
        co_await NextFrame{};
        Log(name);
    }
}

// Logs when it is destroyed.
struct Victim : Component {
    void OnDestroy() override { Log("destroy"); }
};

// Logs every phase it takes part in. On its first Update it asks for a scene change, destroys the
// victim and starts a second routine; both routines wait one frame at a time.
struct Recorder : Component {
    Ref<Victim> victim;
    void Start() override { Log("start"); }
    void Update() override {
        Log("update");
        if (Time::frameCount() != 1) return;
        SceneManager::LoadScene("Next");
        Object::Destroy(victim.Get());
        StartRoutine(Ticker("routine started in update"));
    }
};

class FrameOrder : public EngineTest {
protected:
    void SetUp() override {
        g_log = &log;
        SceneManager::Register("Next", [](Scene&) { Log("scene built"); });
        Engine::pollInput = [] { Log("input"); };
        Engine::lateUpdate = [] { Log("late"); };
        Engine::render = [] { Log("render"); };
    }
    void TearDown() override {
        EngineTest::TearDown();
        g_log = nullptr;
    }
    std::vector<std::string> log;
};

TEST_F(FrameOrder, TwoFramesOfEveryPhase) {
    // Both live in the persistent scene, so the scene change does not take them.
    GameObject* root = GameObject::Create("recorder");
    DontDestroyOnLoad(root);
    auto* rec = root->AddComponent<Recorder>();
    GameObject* v = GameObject::Create("victim");
    DontDestroyOnLoad(v);
    rec->victim = v->AddComponent<Victim>();
    rec->StartRoutine(Ticker("routine"));
    Tweens::Number(rec, 0, 1, 10.0f, [](float) { Log("tween"); });

    Engine::RunFrames(2);
    const std::vector<std::string> expected = {
        "1 input", "1 start", "1 update", "1 scene built", "1 routine", "1 tween", "1 late", "1 destroy", "1 render",
        "2 input", "2 update", "2 routine", "2 routine started in update", "2 tween", "2 late", "2 render",
    };
    EXPECT_EQ(log, expected);
}

} // namespace
