/*
 * Exercises the tie between a tween and the object it animates: killing by handle, by target, by
 * id or all at once, asking which targets are busy, and what happens when a target is destroyed,
 * null or hidden. The tests start tweens through the factory calls, step the engine in frames of
 * 1/60 s, then compare the target's transform, the handles and the manager's count. Callbacks bump
 * local counters captured by reference, so those locals have to outlive the tweens that use them.
 * The manager is shared by the whole engine, so a test that loops over cases shuts the engine down
 * after each one.
 */
#include "engine/tween/TweenTestSupport.h"
#include "tween/Sequence.h"
#include "tween/TweenHandle.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

#include <vector>

using namespace tn;
using namespace tn::test;

using TweenTargets = EngineTest;

// Kill(false) freezes the target where it is, Kill(true) first moves it to the end value and fires
// OnComplete; OnKill fires once either way. 15 frames are 0.25 s of a linear 1 s move from 0 to
// 10, hence x = 2.5 in the first case.
TEST_F(TweenTargets, KillWithAndWithoutCompletion) {
    struct Case { bool complete; float x; int completes; };
    const Case cases[] = {{false, 2.5f, 0}, {true, 10.0f, 1}};
    for (const Case& c : cases) {
        Transform* t = NewTransform();
        int completes = 0, kills = 0;
        TweenHandle h = Tweens::MoveLocalX(t, 10, 1.0f)
                            .SetEase(Ease::Linear)
                            .OnComplete([&] { ++completes; })
                            .OnKill([&] { ++kills; });
        Engine::RunFrames(15);
        h.Kill(c.complete);
        EXPECT_NEAR(t->localPosition().x, c.x, 1e-4f) << "complete=" << c.complete;
        EXPECT_EQ(completes, c.completes) << "complete=" << c.complete;
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(h.IsActive());
        // 45 frames were left at the kill, so a tween that somehow kept running would have reached
        // 10 by now and shown up in the first case.
        Engine::RunFrames(60);
        EXPECT_NEAR(t->localPosition().x, c.x, 1e-4f) << "a killed tween stays where it was left";
        EXPECT_EQ(completes, c.completes);
        Engine::Shutdown();
    }
}

// Target a owns three tweens: a move, a scale and a turn nested in a sequence that otherwise
// animates b. KillTarget has to find the nested one too, while b's tweens and the sequence itself
// go on.
TEST_F(TweenTargets, KillTargetStopsOnlyThatTargetsTweensNestedOnesIncluded) {
    Transform* a = NewTransform("a");
    Transform* b = NewTransform("b");
    int completes = 0;
    Tweens::MoveLocalX(a, 10, 1.0f).OnComplete([&] { ++completes; });
    // Yoyo twice: the final state is back at the start.
    Tweens::Scale(a, 3.0f, 1.0f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completes; });
    TweenHandle nested = Tweens::RotateLocal(a, 90, 1.0f).OnComplete([&] { ++completes; });
    TweenHandle other = Tweens::MoveLocalY(b, 4, 1.0f);
    Sequence::Create().Append(Tweens::MoveLocalY(b, 4, 0.5f)).Append(nested);
    // After 10 frames the sequence is about 0.17 s into its first child, which lasts 0.5 s, so the
    // nested turn has not begun when it is killed.
    Engine::RunFrames(10);

    EXPECT_EQ(TweenManager::KillTarget(a, true), 3);
    EXPECT_EQ(a->localPosition().x, 10.0f);
    EXPECT_EQ(a->localScale(), Vector3::one());
    EXPECT_EQ(a->localEulerAngles().z, 90.0f) << "the nested tween jumped to its end although its turn had not come";
    EXPECT_EQ(completes, 3);
    EXPECT_FALSE(TweenManager::IsTweening(a));
    EXPECT_TRUE(other.IsActive());
    EXPECT_TRUE(TweenManager::IsTweening(b));
    // Tweens inside a sequence are not counted on their own: b's nested move is still alive here,
    // yet the count is 2, not 3.
    EXPECT_EQ(TweenManager::Count(), 2) << "b's tween and the sequence";
    // This carries the sequence past 0.5 s, the point where the turn would have had its go, so the
    // angle is checked after its place was reached.
    Engine::RunFrames(60);
    EXPECT_EQ(a->localEulerAngles().z, 90.0f) << "the sequence skips its killed child";
}

TEST_F(TweenTargets, IsTweeningCoversDelayPauseAndSequences) {
    Transform* t = NewTransform();
    EXPECT_FALSE(TweenManager::IsTweening(t));
    // Delay and duration add up to 1 s, or 60 frames, which is why the tween still counts after 59
    // and is gone one step later. Pausing and resuming below costs no time, as no frame runs in
    // between.
    TweenHandle h = Tweens::MoveLocalX(t, 1, 0.5f).SetDelay(0.5f);
    EXPECT_TRUE(TweenManager::IsTweening(t)) << "waiting in its delay counts";
    h.Pause();
    EXPECT_TRUE(TweenManager::IsTweening(t));
    EXPECT_FALSE(TweenManager::IsTweening(t, true)) << "not while paused, for playing-only";
    h.Play();
    Engine::RunFrames(59);
    EXPECT_TRUE(TweenManager::IsTweening(t));
    Engine::Step();
    EXPECT_FALSE(TweenManager::IsTweening(t));

    // A tween waiting for its turn in a sequence counts too.
    Sequence::Create().AppendInterval(0.5f).Append(Tweens::Scale(t, 2.0f, 0.5f));
    EXPECT_TRUE(TweenManager::IsTweening(t));
    // The sequence is not listed as a tween of t, just the child that animates it.
    EXPECT_EQ(TweenManager::TweensOf(t).size(), 1u);
    Engine::RunFrames(60);
    EXPECT_FALSE(TweenManager::IsTweening(t));
    EXPECT_TRUE(TweenManager::TweensOf(t).empty());
}

// The target dies under four tweens: two free ones, one inside a sequence and one paused. All of
// them must go without OnComplete or OnKill, since such a callback could reach for the dead
// object. One counter serves all the callbacks, so a single stray call spoils the final count of
// 1.
TEST_F(TweenTargets, DestroyedTargetEndsItsTweensQuietly) {
    GameObject* go = GameObject::Create("go");
    auto* image = go->AddComponent<FakeImage>();
    Ref<FakeImage> imageRef(image);
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    TweenHandle move = Tweens::MoveLocalX(go->transform(), 5, 1.0f).OnComplete(count).OnKill(count);
    TweenHandle fade = Tweens::Fade(image, 0.0f, 1.0f).OnComplete(count).OnKill(count);
    TweenHandle seqChild = Tweens::Fill(image, 1.0f, 0.5f).OnComplete(count).OnKill(count);
    TweenHandle paused = Tweens::Scale(go->transform(), 2.0f, 1.0f).OnKill(count).Pause();
    Transform* survivor = NewTransform("survivor");
    Sequence::Create().Append(seqChild).Append(Tweens::MoveLocalX(survivor, 3, 0.5f)).OnComplete(count);
    Engine::RunFrames(10);

    Object::Destroy(go);
    Engine::Step();  // the tweens still run this frame; the object goes at its end
    EXPECT_FALSE(imageRef.IsAlive());
    // Destroy took effect at the end of the previous frame, so this is the first tick in which the
    // tweens meet a dead target.
    Engine::Step();
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(seqChild.IsActive());
    EXPECT_FALSE(paused.IsActive()) << "paused tweens die with their target too";
    EXPECT_EQ(TweenManager::Count(), 1) << "only the sequence is left";
    // The sequence lasts 0.5 s + 0.5 s = 60 frames; with the 12 already stepped it is well past
    // its end.
    Engine::RunFrames(60);
    EXPECT_EQ(survivor->localPosition().x, 3.0f) << "the sequence plays on without its dead child";
    EXPECT_EQ(callbacks, 1) << "only the sequence's OnComplete; nothing was called for the dead target";
}

// DestroyImmediate frees the object at once, without the last frame that Destroy grants. The
// recolour is 5 frames into its 60 at that moment, so the next tick has to notice the missing
// target before it writes a colour.
TEST_F(TweenTargets, TargetDestroyedImmediatelyIsNeverTouchedAgain) {
    GameObject* go = GameObject::Create("go");
    auto* image = go->AddComponent<FakeImage>();
    TweenHandle h = Tweens::Recolor(image, Color::black(), 1.0f);
    Engine::RunFrames(5);
    Object::DestroyImmediate(go);
    // Were the tween to call the setter now, it would write into freed memory (sanitizer builds catch it).
    Engine::RunFrames(5);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(TweenManager::Count(), 0);
    h.Kill(true);  // a dead handle is a no-op
}

TEST_F(TweenTargets, KillByIdAndKillAll) {
    Transform* t = NewTransform();
    TweenHandle a = Tweens::MoveLocalX(t, 1, 1.0f).SetId("swipe");
    Tweens::MoveLocalY(t, 1, 1.0f).SetId("swipe");
    TweenHandle c = Tweens::Scale(t, 2.0f, 1.0f).SetId("pop");
    EXPECT_EQ(TweenManager::KillId("swipe", true), 2);
    // No frame has run yet, so completing a tween that has not ticked must still write its end
    // value.
    EXPECT_EQ(t->localPosition(), (Vector3{1, 1, 0}));
    EXPECT_FALSE(a.IsActive());
    EXPECT_TRUE(c.IsActive());
    // Called without an argument, KillAll does not complete what it kills, so the scale keeps its
    // start value.
    EXPECT_EQ(TweenManager::KillAll(), 1);
    EXPECT_EQ(TweenManager::Count(), 0);
    EXPECT_EQ(t->localScale(), Vector3::one()) << "killed before it ever ran";
}

TEST_F(TweenTargets, HandlesReadNullOnceTheTweenIsGoneEvenWhenItsSlotIsReused) {
    Transform* t = NewTransform();
    // Zero duration ends the tween on its first tick, which frees its slot while the handle is
    // still held.
    TweenHandle first = Tweens::MoveLocalX(t, 1, 0.0f);
    Engine::Step();
    EXPECT_FALSE(first.IsActive());
    TweenHandle second = Tweens::MoveLocalX(t, 2, 1.0f);
    EXPECT_FALSE(first.IsActive()) << "the freed slot now holds another tween";
    EXPECT_TRUE(second.IsActive());
    // Killing through the stale handle must not reach whichever tween took over the slot.
    first.Kill();
    EXPECT_TRUE(second.IsActive());
    Engine::Shutdown();
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(TweenHandle{}.Get(), nullptr);
}

// A null target gives one warning naming the factory call, and a result that can still be chained,
// so callers need no null check before SetEase or OnComplete. The capture is created first so that
// it is listening when the warning comes.
TEST_F(TweenTargets, NullTargetLogsAndReturnsADeadTween) {
    WarningCapture log;
    int completes = 0;
    TweenHandle h = Tweens::Move(nullptr, {1, 1, 0}, 0.5f).SetEase(Ease::InQuad).OnComplete([&] { ++completes; });
    EXPECT_FALSE(h.IsActive());
    // 40 frames outlast the 0.5 s duration (30 frames), so a tween that had been started after all
    // would have completed.
    Engine::RunFrames(40);
    EXPECT_EQ(completes, 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("Move"), std::string::npos);
}

// Deactivating the object does not pause its tween. Three of the 30 frames run before it is
// hidden, and the remaining 27 pass while it is inactive.
TEST_F(TweenTargets, TweenOfAHiddenObjectKeepsRunningAndCompletes) {
    Transform* t = NewTransform();
    int completes = 0;
    Tweens::MoveLocalX(t, 10, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    Engine::RunFrames(3);
    t->gameObject()->SetActive(false);
    Engine::RunFrames(60);
    EXPECT_NEAR(t->localPosition().x, 10.0f, 1e-4f) << "the move went on while hidden";
    EXPECT_EQ(completes, 1) << "and its completion fired";
}
