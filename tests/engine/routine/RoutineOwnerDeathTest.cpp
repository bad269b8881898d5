// A routine may end the life of its own owner: destroy its object on the spot, or load a scene that
// takes the object with it. The scheduler must not touch the freed owner afterwards.
#include "engine/EngineFixture.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/Time.h"
#include "routine/RoutineScheduler.h"

#include <functional>
#include <string>
#include <vector>

using namespace tn;

namespace {

struct Host : Component {};

// What the routine does to its owner, and whether it does it in its first part (inside StartRoutine)
// or on a later frame (inside the scheduler's tick).
struct Case {
    const char* name;
    bool firstPart;
    std::function<void(Host*)> kill;
};

Routine Killer(Host* self, const Case* c, int* after, bool* resumed) {
    if (!c->firstPart) co_await NextFrame{};
    *resumed = true;
    c->kill(self);
    co_await NextFrame{};
    ++*after;  // never: the owner is gone
}

class RoutineOwnerDeath : public EngineTest {
protected:
    void SetUp() override {
        SceneManager::Register("Next", [](Scene&) { GameObject::Create("fresh"); });
    }
    void TearDown() override {
        EngineTest::TearDown();
    }
};

TEST_F(RoutineOwnerDeath, RoutineThatEndsItsOwnerStopsAndLeavesNothingBehind) {
    const Case cases[] = {
        {"destroy own object now, first part", true, [](Host* h) { Object::DestroyImmediate(h->gameObject()); }},
        {"destroy own object now, later frame", false, [](Host* h) { Object::DestroyImmediate(h->gameObject()); }},
        {"destroy own component now, later frame", false, [](Host* h) { Object::DestroyImmediate(h); }},
        {"load a scene now, first part", true, [](Host*) { SceneManager::LoadSceneNow("Next"); }},
        {"load a scene now, later frame", false, [](Host*) { SceneManager::LoadSceneNow("Next"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host* h = GameObject::Create("host")->AddComponent<Host>();
        Ref<Host> ref(h);
        int after = 0;
        bool resumed = false;
        h->StartRoutine(Killer(h, &c, &after, &resumed));
        Engine::RunFrames(3);
        EXPECT_TRUE(resumed);
        EXPECT_FALSE(ref.IsAlive());
        EXPECT_EQ(after, 0);
        EXPECT_EQ(RoutineScheduler::Count(), 0u);
        Engine::Shutdown();
        SetUp();
    }
}

TEST_F(RoutineOwnerDeath, DeferredSceneChangeFromARoutineTakesEffectNextFrameAndStopsIt) {
    Host* h = GameObject::Create("host")->AddComponent<Host>();
    Ref<Host> ref(h);
    std::vector<int64_t> steps;
    h->StartRoutine([](std::vector<int64_t>* s) -> Routine {
        for (;;) {
            s->push_back(Time::frameCount());
            if (s->size() == 2) SceneManager::LoadScene("Next");
            co_await NextFrame{};
        }
    }(&steps));
    Engine::Step();  // frame 1: second step, load requested
    EXPECT_TRUE(ref.IsAlive()) << "a load asked for by a routine waits for the next scene-change point";
    EXPECT_EQ(SceneManager::activeSceneName(), "Untitled");
    Engine::Step();  // frame 2: the scene changes before routines run, so this routine runs no more
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_EQ(SceneManager::activeSceneName(), "Next");
    EXPECT_EQ(steps, (std::vector<int64_t>{0, 1}));
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
    EXPECT_NE(GameObject::Find("fresh"), nullptr);
}

// A's body starts B on another object, and B's first part stops every routine of A while A is still on
// the stack (inside its own resume): A must be torn down only once it suspends.
Routine StopsOwnerOf(Host* victim) {
    victim->StopAllRoutines();
    co_return;
}

Routine StartsTheStopper(Host* b, Host* self, bool firstPart, int* after) {
    if (!firstPart) co_await NextFrame{};
    b->StartRoutine(StopsOwnerOf(self));
    ++*after;  // still runs: a stopped routine ends at its next suspension
    co_await NextFrame{};
    *after += 100;
}

TEST_F(RoutineOwnerDeath, RoutineStoppedFromANestedStartEndsAtItsNextSuspension) {
    for (bool firstPart : {true, false}) {
        SCOPED_TRACE(firstPart ? "first part" : "later frame");
        Host* a = GameObject::Create("a")->AddComponent<Host>();
        Host* b = GameObject::Create("b")->AddComponent<Host>();
        int after = 0;
        RoutineHandle h = a->StartRoutine(StartsTheStopper(b, a, firstPart, &after));
        Engine::RunFrames(3);
        EXPECT_EQ(after, 1);
        EXPECT_FALSE(RoutineScheduler::IsRunning(h));
        EXPECT_EQ(a->runningRoutineCount(), 0);
        EXPECT_EQ(RoutineScheduler::Count(), 0u);
        Engine::Shutdown();
    }
}

} // namespace

namespace {

Routine Count(int* steps) {
    for (;;) {
        co_await NextFrame{};
        ++*steps;
    }
}

// Routines of several owners, started interleaved; some stopped by handle first (head, middle or tail of
// an owner's list), then one owner stops all of its own: the others' routines keep running.
TEST_F(RoutineOwnerDeath, StopAllOfOneOwnerLeavesEveryOtherOwnersRoutines) {
    struct Case { const char* name; int stopFirst; };  // which of the victim's three routines goes first
    const Case cases[] = {{"none", -1}, {"first started", 0}, {"middle", 1}, {"last started", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host* owners[3] = {GameObject::Create("a")->AddComponent<Host>(), GameObject::Create("b")->AddComponent<Host>(),
                           GameObject::Create("c")->AddComponent<Host>()};
        int steps[3][3] = {};
        RoutineHandle handles[3][3];
        for (int k = 0; k < 3; ++k)
            for (int o = 0; o < 3; ++o) handles[o][k] = owners[o]->StartRoutine(Count(&steps[o][k]));
        Engine::Step();
        if (c.stopFirst >= 0) owners[1]->StopRoutine(handles[1][c.stopFirst]);
        EXPECT_EQ(owners[1]->runningRoutineCount(), c.stopFirst >= 0 ? 2 : 3);
        owners[1]->StopAllRoutines();
        EXPECT_EQ(owners[1]->runningRoutineCount(), 0);
        Engine::RunFrames(2);
        for (int o = 0; o < 3; ++o)
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(steps[o][k], o == 1 ? 1 : 3) << "owner " << o << " routine " << k;
                EXPECT_EQ(RoutineScheduler::IsRunning(handles[o][k]), o != 1);
            }
        EXPECT_EQ(RoutineScheduler::Count(), 6u);
        Engine::Shutdown();
    }
}

} // namespace
