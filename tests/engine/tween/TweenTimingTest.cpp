/*
 * Pins tween timing to exact frames: start, completion, delay, loops, time scale, pausing, and
 * what callbacks may do in the middle of a tick. Most tests animate a plain float held in a small
 * probe, which also notes the frame numbers at which the tween starts and completes. A default
 * step is 1/60 s, and frame numbers count from 1 after the engine starts, so an expected frame is
 * simply seconds times 60. Tests that loop over cases shut the engine down each time, which clears
 * the tweens and restarts that count.
 */
#include "engine/tween/TweenTestSupport.h"
#include "core/Time.h"
#include "tween/Sequence.h"
#include "tween/TweenHandle.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

#include <string>
#include <vector>

using namespace tn;
using namespace tn::test;

namespace {

// A plain float animated through the generic tween, with its callbacks counted by frame.
struct Probe {
    float value = 0;
    int completes = 0;
    // -1 means the callback has not fired; real frame numbers begin at 1.
    int64_t startFrame = -1, completeFrame = -1;

    // The callbacks hold this, so the probe must stay at the same address for as long as the tween
    // lives. Returning the tween by reference lets a test chain further settings such as a delay
    // or loops before the first tick.
    Tween& Animate(float to, float duration) {
        // The null target is deliberate: a tween on a bare value has no object whose destruction
        // could end it. The getter supplies the start value, so setting the field before the first
        // tick changes where the animation begins.
        return Tweens::FloatValue(nullptr, [this] { return value; }, [this](float v) { value = v; }, to, duration)
            .SetEase(Ease::Linear)
            .OnStart([this] { startFrame = Time::frameCount(); })
            .OnComplete([this] {
                ++completes;
                completeFrame = Time::frameCount();
            });
    }
};

} // namespace

using TweenTiming = EngineTest;

// A tween completes on the first frame whose elapsed time reaches its duration. For 0.02 s, frame
// 1 stands at 0.0167 and falls short, frame 2 at 0.0333 gets there. With a delay of 0.25 s the
// start moves to frame 15, and 30 more frames of animation end at 45.
TEST_F(TweenTiming, FramesToCompletionAtSixtyFramesASecond) {
    struct Case { float duration, delay; int64_t startFrame, completeFrame; };
    const Case cases[] = {
        {0.0f, 0.0f, 1, 1},      // zero duration jumps to the end on its first tick
        {1.0f / 60, 0.0f, 1, 1},
        {0.02f, 0.0f, 1, 2},
        {0.5f, 0.0f, 1, 30},     // not 31: elapsed is compared with a tolerance
        {1.0f, 0.0f, 1, 60},
        {0.5f, 0.25f, 15, 45},   // the delay postpones the start
        {0.0f, 0.5f, 30, 30},
    };
    for (const Case& c : cases) {
        Probe p;
        p.Animate(1.0f, c.duration).SetDelay(c.delay);
        // Stopping one frame early and then stepping once pins completion to that exact frame. For
        // a completion on frame 1 no frame is run here.
        Engine::RunFrames(static_cast<int>(c.completeFrame) - 1);
        EXPECT_EQ(p.completes, 0) << c.duration << " delay " << c.delay;
        EXPECT_NE(p.value, 1.0f) << c.duration << " delay " << c.delay;
        Engine::Step();
        EXPECT_EQ(p.completes, 1) << c.duration << " delay " << c.delay;
        EXPECT_EQ(p.value, 1.0f) << c.duration << " delay " << c.delay;
        EXPECT_EQ(p.startFrame, c.startFrame) << c.duration << " delay " << c.delay;
        EXPECT_EQ(p.completeFrame, c.completeFrame) << c.duration << " delay " << c.delay;
        Engine::RunFrames(30);
        EXPECT_EQ(p.completes, 1) << "OnComplete fires once";
        EXPECT_EQ(TweenManager::Count(), 0);
        // The table's frame numbers count from 1, so the next case needs a restarted frame count.
        // The tweens' callbacks also point into this iteration's probe.
        Engine::Shutdown();
    }
}

TEST_F(TweenTiming, ToleranceAbsorbsFloatRoundingOfFrameTimes) {
    // Three steps of 0.1f add up to a hair less than 0.3f: still three frames, for tweens and sequences.
    Probe p;
    p.Animate(1.0f, 0.3f);
    int callbackFrame = 0;
    Sequence::Create().InsertCallback(0.3f, [&] { callbackFrame = static_cast<int>(Time::frameCount()); });
    // With an explicit step length of 0.1 s, the tween's end and the sequence's callback both fall
    // due on the third step.
    for (int i = 0; i < 3; ++i) Engine::Step(0.1f);
    EXPECT_EQ(p.completeFrame, 3);
    EXPECT_EQ(p.value, 1.0f);
    EXPECT_EQ(callbackFrame, 3);
}

// Creating a tween neither advances it nor fires OnStart. The first tick then counts as a full
// frame, and as the tween is linear from 0 to 1 over 1 s, value and elapsed time are both 1/60.
TEST_F(TweenTiming, FirstAdvanceIsOnTheNextTick) {
    Probe p;
    TweenHandle h = p.Animate(1.0f, 1.0f);
    EXPECT_EQ(h.Elapsed(), 0.0f);
    EXPECT_EQ(p.startFrame, -1);
    Engine::Step();
    EXPECT_NEAR(h.Elapsed(), 1.0f / 60, 1e-6f);
    EXPECT_NEAR(p.value, 1.0f / 60, 1e-6f);
}

// The start value is read when the delay runs out, not when the tween is created. Starting from 4,
// half way is 4 + (10 - 4) / 2 = 7; a start value of 0 read at creation would give 5.
TEST_F(TweenTiming, ToValueStartsFromWhereTheTargetIsWhenTheDelayEnds) {
    Transform* t = NewTransform();
    Tweens::MoveLocalX(t, 10, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f);
    Engine::RunFrames(5);
    EXPECT_EQ(t->localPosition().x, 0.0f) << "nothing moves during the delay";
    t->SetLocalPosition({4, 0, 0});  // moved by someone else while the tween waits
    Engine::RunFrames(10);           // frame 15: the delay ends
    EXPECT_FLOAT_EQ(t->localPosition().x, 4.0f);
    Engine::RunFrames(15);           // half way
    EXPECT_NEAR(t->localPosition().x, 7.0f, 1e-4f);
    Engine::RunFrames(15);
    EXPECT_EQ(t->localPosition().x, 10.0f);
}

// Frame 36 is 0.6 s, a fifth of the way through the second loop. Restart shows 0.2 again, Yoyo
// runs backwards and shows 1 - 0.2 = 0.8, and Incremental adds the finished loop for 1 + 0.2 =
// 1.2, ending at 3 after three loops.
TEST_F(TweenTiming, Loops) {
    struct Case { int loops; LoopType type; int frames; float at36; float end; };
    // 0.5 s a loop, linear 0 -> 1; frame 36 is 0.1 s into the second loop.
    const Case cases[] = {
        {3, LoopType::Restart, 90, 0.2f, 1.0f},
        {2, LoopType::Yoyo, 60, 0.8f, 0.0f},  // an even number of yoyo loops ends at the start
        {3, LoopType::Yoyo, 90, 0.8f, 1.0f},
        {3, LoopType::Incremental, 90, 1.2f, 3.0f},
    };
    for (const Case& c : cases) {
        Probe p;
        p.Animate(1.0f, 0.5f).SetLoops(c.loops, c.type);
        Engine::RunFrames(36);
        EXPECT_NEAR(p.value, c.at36, 1e-4f) << c.loops << " loops, type " << static_cast<int>(c.type);
        // 36 + (frames - 37) leaves the tween one frame short of its end, so the single step after
        // it must be the one that completes.
        Engine::RunFrames(c.frames - 37);
        EXPECT_EQ(p.completes, 0) << c.loops << " loops, type " << static_cast<int>(c.type);
        Engine::Step();
        EXPECT_EQ(p.completes, 1) << c.loops << " loops, type " << static_cast<int>(c.type);
        EXPECT_FLOAT_EQ(p.value, c.end) << c.loops << " loops, type " << static_cast<int>(c.type);
        Engine::Shutdown();
    }
}

TEST_F(TweenTiming, EndlessLoopsNeverCompleteUntilCompletedByHand) {
    Probe p;
    TweenHandle h = p.Animate(1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    Engine::RunFrames(600);
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(p.completes, 0);
    // An endless tween has no total length, and -1 stands for that.
    EXPECT_EQ(h->FullDuration(), -1.0f);
    Engine::RunFrames(15);  // 10.25 s: a quarter into an even (forward) loop
    EXPECT_NEAR(p.value, 0.5f, 1e-3f);
    // Completing needs an end to jump to even though the loops have none: it is the end of a
    // forward loop, 1.
    h.Kill(true);
    EXPECT_EQ(p.value, 1.0f);
    EXPECT_EQ(p.completes, 1);
    EXPECT_FALSE(h.IsActive());
}

// At time scale 0 the frame count still rises but scaled time stands still, so 30 frames finish
// the unscaled tween alone. At scale 0.5 a frame adds 1/120 s, so 0.5 s takes 60 frames and ends
// on 30 + 60 = 90. The tween created at frame 30 ends on the same frame, which shows that the
// frozen one gained nothing while time stood still.
TEST_F(TweenTiming, ScaledTweensFollowTimeScaleUnscaledOnesDoNot) {
    Probe scaled, unscaled, half;
    scaled.Animate(1.0f, 0.5f);
    unscaled.Animate(1.0f, 0.5f).SetUpdate(true);
    Time::SetTimeScale(0);
    Engine::RunFrames(30);
    EXPECT_EQ(scaled.value, 0.0f);
    EXPECT_EQ(scaled.completes, 0);
    EXPECT_EQ(unscaled.completeFrame, 30);

    half.Animate(1.0f, 0.5f);
    Time::SetTimeScale(0.5f);
    Engine::RunFrames(60);
    EXPECT_EQ(scaled.completeFrame, 90);
    EXPECT_EQ(half.completeFrame, 90);
}

// The first tween's OnUpdate kills everything and creates 200 tweens while the manager is in the
// middle of its tick. Creation order matters: a is created first and so ticks first, which leaves
// the victim still waiting for its turn when it is killed.
TEST_F(TweenTiming, CallbacksCanCreateAndKillTweensDuringTheTick) {
    Probe a, victim;
    std::vector<TweenHandle> made;
    // Sized once and not grown afterwards, because the tweens keep pointers to its elements.
    std::vector<float> madeValues(200, 0.0f);
    a.Animate(1.0f, 1.0f).OnUpdate([&] {
        if (!made.empty()) return;
        // The victim's own setter would overwrite this with a value near 1/60 if it still advanced
        // in this tick.
        victim.value = -1;        // marks the frame
        TweenManager::KillAll();  // kills a itself too, and the victim further down the list
        // Enough new tweens to reallocate the manager's lists while it walks them.
        for (size_t i = 0; i < madeValues.size(); ++i) {
            float* v = &madeValues[i];
            made.push_back(Tweens::FloatValue(nullptr, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f));
        }
    });
    TweenHandle v = victim.Animate(1.0f, 1.0f);
    Engine::Step();
    EXPECT_FALSE(v.IsActive());
    EXPECT_EQ(victim.value, -1.0f) << "a tween killed earlier in the tick does not advance";
    ASSERT_EQ(made.size(), 200u);
    EXPECT_TRUE(made.front().IsActive());
    EXPECT_EQ(made.front().Elapsed(), 0.0f) << "a tween created in a callback starts next tick";
    Engine::Step();
    EXPECT_NEAR(made.back().Elapsed(), 1.0f / 60, 1e-6f);
    EXPECT_EQ(TweenManager::Count(), 200);
}

// The second tween has zero duration, so it would finish at once if the tick that created it also
// advanced it. It has to wait for frame 2.
TEST_F(TweenTiming, TweenCreatedInOnCompleteStartsNextFrame) {
    Probe first, second;
    first.Animate(1.0f, 0.0f).OnComplete([&] {
        ++first.completes;
        second.Animate(1.0f, 0.0f);
    });
    Engine::Step();
    EXPECT_EQ(second.value, 0.0f);
    Engine::Step();
    EXPECT_EQ(second.completeFrame, 2);
}

// A duration of two frames gives two updates. The last update comes before OnComplete, and OnKill
// closes the list because the tween is removed once complete. Four frames are run to show that
// nothing follows.
TEST_F(TweenTiming, CallbackOrderOverALife) {
    std::vector<std::string> events;
    float v = 0;
    Tweens::FloatValue(nullptr, [&] { return v; }, [&](float x) { v = x; }, 1.0f, 2.0f / 60)
        .OnStart([&] { events.push_back("start"); })
        .OnUpdate([&] { events.push_back("update"); })
        .OnComplete([&] { events.push_back("complete"); })
        .OnKill([&] { events.push_back("kill"); });
    Engine::RunFrames(4);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "update", "update", "complete", "kill"}));
}

TEST_F(TweenTiming, PausePlayGotoAndRestart) {
    Probe p;
    // With auto-kill off the tween outlives its completion, which Restart further down depends on.
    TweenHandle h = p.Animate(1.0f, 1.0f).SetAutoKill(false);
    Engine::RunFrames(15);
    h.Pause();
    Engine::RunFrames(30);
    EXPECT_NEAR(p.value, 0.25f, 1e-4f) << "paused";
    EXPECT_FALSE(h.IsPlaying());
    h.Play();
    // The 30 paused frames do not count: 15 + 15 frames played make 0.5 s.
    Engine::RunFrames(15);
    EXPECT_NEAR(p.value, 0.5f, 1e-4f);

    // Goto writes the value at once, without waiting for a tick, and reaching the end this way
    // fires OnComplete and stops playback.
    h.Goto(0.8f);
    EXPECT_NEAR(p.value, 0.8f, 1e-5f);
    EXPECT_NEAR(h.Elapsed(), 0.8f, 1e-5f);
    h.Goto(1.0f);
    EXPECT_EQ(p.value, 1.0f);
    EXPECT_EQ(p.completes, 1);
    EXPECT_TRUE(h.IsActive()) << "auto-kill is off";
    EXPECT_FALSE(h.IsPlaying());

    h.Restart();
    EXPECT_EQ(p.value, 0.0f);
    EXPECT_TRUE(h.IsPlaying());
    Engine::RunFrames(60);
    EXPECT_EQ(p.value, 1.0f);
    EXPECT_EQ(p.completes, 2) << "a restarted tween completes again";
    EXPECT_EQ(p.startFrame, 1) << "the start value is read once";
}

// Once the tween has completed by itself, Complete and Kill(true) still reach it, because
// auto-kill is off, but must not fire OnComplete again. KillTarget then finds nothing left to
// complete.
TEST_F(TweenTiming, OnCompleteFiresExactlyOnceWhateverEndsTheTween) {
    Transform* t = NewTransform();
    int completes = 0;
    TweenHandle h = Tweens::MoveLocalX(t, 5, 0.5f).SetAutoKill(false).OnComplete([&] { ++completes; });
    Engine::RunFrames(30);
    h.Complete();
    h.Kill(true);
    TweenManager::KillTarget(t, true);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(h.IsActive());

    // And from the middle: completing twice, then the target kill.
    completes = 0;
    TweenHandle g = Tweens::MoveLocalX(t, 7, 0.5f).SetAutoKill(false).OnComplete([&] { ++completes; });
    // 10 of 30 frames, so this time it is Complete that brings the tween to its end, and the calls
    // after it must add nothing.
    Engine::RunFrames(10);
    g.Complete();
    g.Complete();
    g.Goto(0.5f);  // already at the end
    TweenManager::KillAll(true);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(t->localPosition().x, 7.0f);
}
