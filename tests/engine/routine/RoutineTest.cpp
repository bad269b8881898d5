/*
 * Checks when routines run and when they end, in an engine stepped by hand at 60 frames a second.
 * A test starts a coroutine on a component, steps some frames, then compares the frame numbers the
 * coroutine recorded in a trace. StartRoutine runs the first part at once, so a body that marks
 * first has one entry before any frame is stepped, and the expected counts rest on that. The
 * lifetime tests stop, deactivate, destroy or replace routines and count marks or destructor calls
 * to see what still ran.
 */
#include "engine/EngineFixture.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "routine/RoutineScheduler.h"

#include <string>
#include <vector>

using namespace tn;

namespace {

struct RoutineHost : Component {};

// Records the frame on which each step of a routine ran.
struct Trace {
    std::vector<int64_t> frames;
    void Mark() { frames.push_back(Time::frameCount()); }
};

// Marks once before each wait and once after the last, so a full run leaves steps + 1 entries: 5
// steps give 6. The trace is held by reference and must outlive every resume.
Routine Chain(Trace& t, int steps, float wait) {
    for (int i = 0; i < steps; ++i) {
        t.Mark();
        co_await WaitForSeconds(wait);
    }
    t.Mark();
}

Routine Child(Trace& t, float wait) {
    t.Mark();
    co_await WaitForSeconds(wait);
    t.Mark();
}

Routine Parent(Trace& t) {
    t.Mark();
    co_await Child(t, 0.1f);
    t.Mark();  // the same frame the child ends
    co_await NextFrame{};
    t.Mark();
}

RoutineHost* MakeRoutineHost() { return GameObject::Create("host")->AddComponent<RoutineHost>(); }

} // namespace

using RoutineTiming = EngineTest;

TEST_F(RoutineTiming, ChainOfShortWaitsResumesEveryFrame) {
    Trace t;
    MakeRoutineHost()->StartRoutine(Chain(t, 5, 0.015f));
    Engine::RunFrames(10);
    // 0.015 s is shorter than a 1/60 s frame: each wait takes exactly one frame.
    EXPECT_EQ(t.frames, (std::vector<int64_t>{0, 1, 2, 3, 4, 5}));
}

TEST_F(RoutineTiming, WaitDurationsInFrames) {
    struct Case { float wait; int64_t frame; };
    // At 60 frames a second; 0 and negative waits still yield one frame.
    const Case cases[] = {{0.0f, 1}, {-1.0f, 1}, {0.016f, 1}, {1.0f / 60.0f, 1}, {0.02f, 2}, {0.5f, 30}, {1.0f, 60}};
    for (const Case& c : cases) {
        Trace t;
        MakeRoutineHost()->StartRoutine(Chain(t, 1, c.wait));
        // 70 frames cover the longest wait of 60. A wait ends on the first frame where the elapsed
        // time reaches it: 0.02 s is more than one frame (0.0167 s) and less than two (0.0333 s),
        // so it takes 2.
        Engine::RunFrames(70);
        ASSERT_EQ(t.frames.size(), 2u) << c.wait;
        EXPECT_EQ(t.frames[1] - t.frames[0], c.frame) << "wait " << c.wait;
        // Ends this case's routines before its trace goes out of scope, and gives the next case a
        // fresh engine.
        Engine::Shutdown();
    }
}

TEST_F(RoutineTiming, AwaitedRoutineResumesParentWhenItEnds) {
    Trace t;
    MakeRoutineHost()->StartRoutine(Parent(t));
    Engine::RunFrames(20);
    // parent at 0, child at 0, child ends at 6 (0.1 s), parent the same frame, then one frame later
    EXPECT_EQ(t.frames, (std::vector<int64_t>{0, 0, 6, 6, 7}));
}

TEST_F(RoutineTiming, ScaledWaitsStopAtTimeScaleZeroButRealtimeWaitsGoOn) {
    Trace scaled, real;
    RoutineHost* h = MakeRoutineHost();
    h->StartRoutine(Chain(scaled, 1, 0.1f));
    // State comes in as parameters, which the coroutine frame keeps. Captures would live in the
    // closure, a temporary that is gone at the end of this statement while the routine is still
    // waiting.
    h->StartRoutine([](Trace& t) -> Routine {
        t.Mark();
        co_await WaitForSecondsRealtime(0.1f);
        t.Mark();
    }(real));
    // Both routines have made their first mark by now. 20 frames are about 0.33 s, ample for the
    // 0.1 s realtime wait, while scaled time stands still; the 10 frames after the scale returns
    // to 1 give about 0.17 s.
    Time::SetTimeScale(0);
    Engine::RunFrames(20);
    EXPECT_EQ(scaled.frames.size(), 1u);
    EXPECT_EQ(real.frames.size(), 2u);
    Time::SetTimeScale(1);
    Engine::RunFrames(10);
    EXPECT_EQ(scaled.frames.size(), 2u);
}

TEST_F(RoutineTiming, WaitUntilChecksFromTheNextFrame) {
    bool flag = true;
    Trace t;
    MakeRoutineHost()->StartRoutine([](Trace& t, bool& flag) -> Routine {
        t.Mark();
        // The flag is already true, yet the routine still yields: the second mark falls on frame
        // 1, not 0.
        co_await WaitUntil([&] { return flag; });
        t.Mark();
        flag = false;
        co_await WaitWhile([&] { return !flag; });
        t.Mark();
    }(t, flag));
    Engine::RunFrames(5);
    ASSERT_EQ(t.frames.size(), 2u);
    EXPECT_EQ(t.frames[1], 1);
    flag = true;
    Engine::Step();
    EXPECT_EQ(t.frames.size(), 3u);
}

using RoutineLifetime = EngineTest;

TEST_F(RoutineLifetime, StopsWhenObjectIsDeactivatedAndDoesNotResumeOnReactivation) {
    Trace t;
    RoutineHost* h = MakeRoutineHost();
    h->StartRoutine(Chain(t, 100, 0.0f));
    Engine::RunFrames(3);
    h->gameObject()->SetActive(false);
    Engine::RunFrames(3);
    h->gameObject()->SetActive(true);
    Engine::RunFrames(3);
    // One mark at the start and one in each of the first 3 frames; the six frames after the
    // deactivation add none.
    EXPECT_EQ(t.frames.size(), 4u);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineLifetime, StopsWhenAParentIsDeactivatedButNotWhenTheComponentIsDisabled) {
    GameObject* parent = GameObject::Create("parent");
    RoutineHost* h = GameObject::Create("child", parent->transform())->AddComponent<RoutineHost>();
    Trace t;
    h->StartRoutine(Chain(t, 100, 0.0f));
    h->SetEnabled(false);
    Engine::RunFrames(2);
    EXPECT_EQ(t.frames.size(), 3u);  // disabling a component leaves its routines running
    parent->SetActive(false);
    Engine::RunFrames(2);
    EXPECT_EQ(t.frames.size(), 3u);
}

TEST_F(RoutineLifetime, DestroyingTheOwnerDestroysTheFrameAndItsLocals) {
    // Built in place from the pointer, so each probe counts once, when the frame that holds it is
    // destroyed.
    struct Probe {
        int* count;
        ~Probe() { ++*count; }
    };
    int destroyed = 0;
    RoutineHost* h = MakeRoutineHost();
    h->StartRoutine([](int* c) -> Routine {
        Probe outer{c};
        co_await [](int* c2) -> Routine {
            Probe inner{c2};
            co_await WaitForSeconds(100);
        }(c);
    }(&destroyed));
    Engine::Step();
    Object::Destroy(h->gameObject());
    EXPECT_EQ(destroyed, 0);
    Engine::Step();  // end of frame: the object goes, and with it both frames
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineLifetime, StopOneStopAllAndSelfStop) {
    RoutineHost* h = MakeRoutineHost();
    Trace a, b;
    RoutineHandle ha = h->StartRoutine(Chain(a, 100, 0.0f));
    h->StartRoutine(Chain(b, 100, 0.0f));
    Engine::Step();
    h->StopRoutine(ha);
    EXPECT_FALSE(RoutineScheduler::IsRunning(ha));
    Engine::Step();
    EXPECT_EQ(a.frames.size(), 2u);
    EXPECT_EQ(b.frames.size(), 3u);
    h->StopAllRoutines();
    Engine::Step();
    EXPECT_EQ(b.frames.size(), 3u);

    // A routine that stops its own owner's routines ends at its next suspension, safely.
    int after = 0;
    h->StartRoutine([](RoutineHost* self, int* after) -> Routine {
        co_await NextFrame{};
        self->StopAllRoutines();
        co_await NextFrame{};
        ++*after;
    }(h, &after));
    Engine::RunFrames(4);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(h->runningRoutineCount(), 0);
}

// Counts the frames of routines that get destroyed (a local of the routine).
struct FrameProbe {
    int* count;
    ~FrameProbe() { ++*count; }
};

Routine HoldsProbe(int* count) {
    FrameProbe p{count};
    co_await NextFrame{};
}

Routine AwaitsProbeHolder(int* count) {
    FrameProbe p{count};
    co_await HoldsProbe(count);
}

TEST_F(RoutineLifetime, MoveAssignmentDestroysTheFrameItReplaces) {
    struct Case { const char* name; bool nested; bool assignEmpty; int destroyed; };
    const Case cases[] = {
        {"replaced by another routine", false, false, 1},
        {"replaced by an empty routine", false, true, 1},
        {"replaced while awaiting a child", true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int destroyed = 0, other = 0;
        Routine r = c.nested ? AwaitsProbeHolder(&destroyed) : HoldsProbe(&destroyed);
        // A routine starts suspended, and before this resume its frame holds no probe to destroy.
        // It is driven by hand here and not given to StartRoutine. In the nested case the same
        // resume also enters the child, so two probes exist.
        r.handle().resume();  // run up to the first wait, so the locals exist
        EXPECT_EQ(destroyed, 0);
        if (c.assignEmpty) r = Routine{};
        else r = HoldsProbe(&other);
        EXPECT_EQ(destroyed, c.destroyed);
        EXPECT_EQ(r.valid(), !c.assignEmpty);
        Routine moved;
        moved = std::move(r);
        EXPECT_FALSE(r.valid());
        EXPECT_EQ(moved.valid(), !c.assignEmpty);
        EXPECT_EQ(other, 0) << "the incoming routine is kept, not destroyed";
    }
}

TEST_F(RoutineLifetime, RoutineThatFinishesAtOnceLeavesNothingBehind) {
    RoutineHost* h = MakeRoutineHost();
    int ran = 0;
    RoutineHandle r = h->StartRoutine([](int* r) -> Routine { ++*r; co_return; }(&ran));
    EXPECT_EQ(ran, 1);
    // The body never suspends, so it is over before StartRoutine returns; the handle of an ended
    // routine can still be asked about.
    EXPECT_FALSE(RoutineScheduler::IsRunning(r));
    EXPECT_EQ(h->runningRoutineCount(), 0);
}

TEST_F(RoutineLifetime, WaitForAnotherIndependentRoutine) {
    RoutineHost* h = MakeRoutineHost();
    Trace t, waiter;
    RoutineHandle first = h->StartRoutine(Chain(t, 3, 0.0f));
    h->StartRoutine([](Trace& w, RoutineHandle f) -> Routine {
        co_await WaitForRoutine(f);
        w.Mark();
    }(waiter, first));
    Engine::RunFrames(6);
    ASSERT_EQ(waiter.frames.size(), 1u);
    // The chain ends on frame 3. The waiter may resume in that frame or a later one, hence the
    // lower bound.
    EXPECT_GE(waiter.frames[0], t.frames.back());
}
