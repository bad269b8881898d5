/*
 * Builds sequences of tweens, intervals and callbacks, steps the engine and checks on which frame
 * each event happens and where the moved objects are. Timeline supplies callbacks that record the
 * frame number, and Marked wraps a tween whose start and end are recorded that way. A time on the
 * timeline becomes a frame at 60 per second, so 0.75 s is frame 45, while time 0 shows up on frame
 * 1, the first step. Expected frames count from the start of the engine, so tests that loop over
 * cases shut it down after each one.
 */
#include "engine/tween/TweenTestSupport.h"
#include "core/Time.h"
#include "tween/Sequence.h"
#include "tween/TweenHandle.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace tn;
using namespace tn::test;

namespace {

// Frame numbers of named events.
struct Timeline {
    std::map<std::string, std::vector<int64_t>> frames;
    std::function<void()> Mark(std::string name) {
        // Keeps a pointer to this Timeline, so the object must stay in place and outlive every
        // tween that holds the callback. The name is copied, so a temporary string is fine.
        return [this, name] { frames[name].push_back(Time::frameCount()); };
    }
    // Gives -1 for an event that never fired, which matches no real frame, so a missing event
    // fails the comparison.
    int64_t First(const std::string& name) const {
        auto it = frames.find(name);
        return it == frames.end() || it->second.empty() ? -1 : it->second.front();
    }
    size_t Times(const std::string& name) const {
        auto it = frames.find(name);
        return it == frames.end() ? 0 : it->second.size();
    }
};

// Makes a tween that moves only a private float, so timing can be tested without a transform. For
// the name "a" it records "a.start" and "a.end".
Tween& Marked(Timeline& tl, const std::string& name, float duration) {
    auto owned = std::make_shared<float>(0.0f);  // lives as long as the tween's functions
    return Tweens::FloatValue(nullptr, [owned] { return *owned; }, [owned](float v) { *owned = v; }, 1.0f, duration)
        .OnStart(tl.Mark(name + ".start"))
        .OnComplete(tl.Mark(name + ".end"));
}

} // namespace

using TweenSequence = EngineTest;

TEST_F(TweenSequence, PlacementAndTimesOfAppendJoinInsertIntervalAndCallbacks) {
    Timeline tl;
    // Append and AppendInterval place their item at the current end and move that end on. Join
    // starts together with the last appended tween: d joins c at 0.75, not at the end. Insert uses
    // the given time, and since e ends at 0.2, the length stays 0.5 + 0.25 + 0.5 = 1.25.
    Sequence& s = Sequence::Create()
                      .Append(Marked(tl, "a", 0.5f))       // 0    - 0.5
                      .Join(Marked(tl, "b", 0.25f))        // 0    - 0.25
                      .AppendInterval(0.25f)               //        0.75
                      .AppendCallback(tl.Mark("cb1"))      // 0.75
                      .Append(Marked(tl, "c", 0.5f))       // 0.75 - 1.25
                      .Join(Marked(tl, "d", 0.1f))         // 0.75 - 0.85
                      .Insert(0.1f, Marked(tl, "e", 0.1f)) // 0.1  - 0.2
                      .InsertCallback(0.2f, tl.Mark("cb2"))
                      .OnStart(tl.Mark("seq.start"))
                      .OnComplete(tl.Mark("seq.end"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    EXPECT_EQ(TweenManager::Count(), 1) << "children belong to the sequence";
    // Runs 25 frames past the end on frame 75, so an event that fired again afterwards would be
    // counted by Times.
    Engine::RunFrames(100);
    const std::map<std::string, int64_t> expected = {
        {"seq.start", 1}, {"a.start", 1}, {"b.start", 1},  {"b.end", 15}, {"e.start", 6}, {"e.end", 12},
        {"cb2", 12},      {"a.end", 30},  {"cb1", 45},     {"c.start", 45}, {"d.start", 45}, {"d.end", 51},
        {"c.end", 75},    {"seq.end", 75},
    };
    for (const auto& [name, frame] : expected) {
        EXPECT_EQ(tl.First(name), frame) << name;
        EXPECT_EQ(tl.Times(name), 1u) << name;
    }
}

TEST_F(TweenSequence, CallbacksOnTheSameFrameFireInTimelineOrder) {
    std::vector<std::string> order;
    // The callback at 0.01 stretches the empty timeline to 0.01, which is where Append then puts
    // the tween. It ends at 0.015, still inside the first step of 1 / 60 = 0.0167 s, so all four
    // events fall on one frame and only their order can differ.
    Sequence::Create()
        .InsertCallback(0.01f, [&] { order.push_back("late"); })
        .InsertCallback(0.0f, [&] { order.push_back("first"); })
        .Append(Tweens::Number(nullptr, 0, 1, 0.005f, nullptr).OnComplete([&] { order.push_back("tween"); }))
        .AppendCallback([&] { order.push_back("end"); });
    Engine::Step();
    // Time order; "late" and the tween both sit at 0.01 and keep the order they were added in.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "late", "tween", "end"}));
}

TEST_F(TweenSequence, ChildrenReadTheirStartWhenTheirTurnComes) {
    Transform* t = NewTransform();
    Sequence::Create()
        .Append(Tweens::MoveLocalX(t, 5, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::MoveLocalX(t, 10, 0.5f).SetEase(Ease::Linear));
    // Frame 45 is halfway through the second move: 5 + (10 - 5) / 2 = 7.5. Had it read its start
    // at creation, x would be 0 + 10 / 2 = 5.
    Engine::RunFrames(45);
    EXPECT_NEAR(t->localPosition().x, 7.5f, 1e-4f) << "the second move starts from 5, not from 0";
    Engine::RunFrames(15);
    EXPECT_EQ(t->localPosition().x, 10.0f);
}

TEST_F(TweenSequence, LoopsFollowTheTimelineOnEveryFrame) {
    // Two linear moves chained 0 -> 5 -> 10 over 1 s, so x = 10 x (timeline time); then a callback.
    struct Case { LoopType type; float end; size_t callbacks; };
    const Case cases[] = {
        {LoopType::Restart, 10.0f, 2},
        {LoopType::Yoyo, 0.0f, 1},  // the callback fires going forward only
    };
    for (const Case& c : cases) {
        Transform* t = NewTransform();
        Timeline tl;
        TweenHandle s = Sequence::Create()
                            .Append(Tweens::MoveLocalX(t, 5, 0.5f).SetEase(Ease::Linear))
                            .Append(Tweens::MoveLocalX(t, 10, 0.5f).SetEase(Ease::Linear))
                            .AppendCallback(tl.Mark("cb"))
                            .SetLoops(2, c.type)
                            .OnComplete(tl.Mark("done"));
        // Stops before frame 120, because local would wrap to 0 there while a restarting sequence
        // rests at its end, x = 10. The last frame is checked separately.
        for (int f = 1; f < 120; ++f) {
            Engine::Step();
            const float local = static_cast<float>(f % 60) / 60.0f;
            const bool second = f >= 60;
            // The second pass begins at 0 again (restart) or runs the timeline backward (yoyo), where
            // each step may hand over from one child to the one before it.
            const float expected = !second || c.type == LoopType::Restart ? 10 * local : 10 * (1 - local);
            ASSERT_NEAR(t->localPosition().x, expected, 1e-3f) << "frame " << f << " type " << static_cast<int>(c.type);
        }
        Engine::Step();
        EXPECT_EQ(t->localPosition().x, c.end);
        EXPECT_EQ(tl.Times("cb"), c.callbacks) << static_cast<int>(c.type);
        EXPECT_EQ(tl.First("done"), 120) << static_cast<int>(c.type);
        EXPECT_FALSE(s.IsActive());
        // The next case expects its end on frame 120 as well, so the frame count has to begin
        // again.
        Engine::Shutdown();
    }
}

TEST_F(TweenSequence, DelayAndPrependIntervalPushEverythingBack) {
    Timeline tl;
    // PrependInterval shifts items that are already placed, so it works although it comes last.
    // With the delay, a starts at 0.5 + 0.25 = 0.75 s, frame 45, and ends at 1 s, frame 60.
    Sequence::Create()
        .Append(Marked(tl, "a", 0.25f))
        .AppendCallback(tl.Mark("cb"))
        .PrependInterval(0.25f)
        .SetDelay(0.5f)
        .OnComplete(tl.Mark("seq"));
    Engine::RunFrames(90);
    EXPECT_EQ(tl.First("a.start"), 45);
    EXPECT_EQ(tl.First("a.end"), 60);
    EXPECT_EQ(tl.First("cb"), 60);
    EXPECT_EQ(tl.First("seq"), 60);
}

TEST_F(TweenSequence, KillStopsChildrenWhereTheyAreAndCompleteRunsEverythingToTheEnd) {
    struct Case { bool complete; float x; float y; size_t callbacks; };
    // After 15 frames the x move is halfway, at 2.5, and the y move has not begun. A plain kill
    // leaves both there with no callbacks; a completing kill also runs the child that never
    // started, giving (5, 3) and both end callbacks.
    const Case cases[] = {{false, 2.5f, 0.0f, 0}, {true, 5.0f, 3.0f, 2}};
    for (const Case& c : cases) {
        Transform* t = NewTransform();
        Timeline tl;
        TweenHandle first = Tweens::MoveLocalX(t, 5, 0.5f).SetEase(Ease::Linear).OnComplete(tl.Mark("x.end"));
        TweenHandle second = Tweens::MoveLocalY(t, 3, 0.5f).OnComplete(tl.Mark("y.end"));
        TweenHandle s = Sequence::Create().Append(first).AppendCallback(tl.Mark("cb")).Append(second).OnComplete(
            tl.Mark("seq.end"));
        Engine::RunFrames(15);
        s.Kill(c.complete);
        // Handles taken before the tweens joined the sequence still follow them, and killing the
        // sequence ends its children too.
        EXPECT_FALSE(first.IsActive());
        EXPECT_FALSE(second.IsActive());
        EXPECT_NEAR(t->localPosition().x, c.x, 1e-4f) << c.complete;
        EXPECT_EQ(t->localPosition().y, c.y) << c.complete;
        EXPECT_EQ(tl.Times("cb"), c.complete ? 1u : 0u);
        EXPECT_EQ(tl.Times("x.end") + tl.Times("y.end"), c.callbacks);
        EXPECT_EQ(tl.Times("seq.end"), c.complete ? 1u : 0u);
        // Longer than the whole 1 s sequence needed to finish, so a child still being driven would
        // show.
        Engine::RunFrames(60);
        EXPECT_NEAR(t->localPosition().x, c.x, 1e-4f) << "nothing runs on after the kill";
        EXPECT_EQ(TweenManager::Count(), 0);
        Engine::Shutdown();
    }
}

TEST_F(TweenSequence, ChildrenAreDrivenOnlyByTheSequence) {
    Transform* t = NewTransform();
    TweenHandle child = Tweens::MoveLocalX(t, 1, 0.5f).SetEase(Ease::Linear);
    TweenHandle s = Sequence::Create().AppendInterval(0.5f).Append(child);
    s.Pause();
    // 40 frames are more than the 0.5 s interval, so the child would have begun if the pause did
    // not hold the timeline.
    Engine::RunFrames(40);
    EXPECT_EQ(t->localPosition().x, 0.0f) << "a paused sequence holds its children";
    EXPECT_FALSE(child->IsStarted());
    {
        WarningCapture log;
        // Neither call may change anything: each one only logs a warning, hence the two lines
        // expected.
        child.Pause();  // the sequence decides
        child.Goto(0.4f);
        EXPECT_EQ(log.lines().size(), 2u);
    }
    s.Play();
    // The interval takes 30 of these frames and the child gets 15, half of its 0.5 s. Its elapsed
    // time counts from its own start, not from that of the sequence.
    Engine::RunFrames(45);
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(child.Elapsed(), 0.25f, 1e-4f);
}

TEST_F(TweenSequence, OnlyFreshTopLevelTweensCanJoin) {
    Transform* t = NewTransform();
    TweenHandle running = Tweens::MoveLocalX(t, 1, 1.0f);
    // One step is enough to make the first tween a running one, which may no longer join a
    // sequence.
    Engine::Step();
    WarningCapture log;
    Sequence& outer = Sequence::Create();
    Sequence& inner = Sequence::Create();
    TweenHandle fresh = Tweens::MoveLocalY(t, 1, 0.5f);
    outer.Append(running);          // already ran
    outer.Append(outer);            // itself
    inner.Append(fresh);
    outer.Append(inner);
    outer.Append(fresh);            // already in a sequence
    inner.Append(outer);            // would make a loop
    inner.AppendInterval(1.0f);     // inner is fixed once nested
    // One warning for each rejected call. Appending fresh to inner and inner to outer is accepted,
    // so outer lasts 0.5 s, the length of fresh alone.
    EXPECT_EQ(log.lines().size(), 5u);
    EXPECT_FLOAT_EQ(outer.Duration(), 0.5f);
    EXPECT_EQ(TweenManager::Count(), 2) << "the running tween and the outer sequence";
    // With the step above this makes 60 frames, exactly the 1 s that the rejected tween needs.
    Engine::RunFrames(59);
    EXPECT_EQ(t->localPosition(), (Vector3{1, 1, 0})) << "the rejected tween ran on by itself";
}

TEST_F(TweenSequence, NestedSequenceAndUnscaledTime) {
    Transform* t = NewTransform();
    Timeline tl;
    Sequence& inner = Sequence::Create()
                          .Append(Tweens::Scale(t, 2.0f, 0.25f))
                          .AppendCallback(tl.Mark("inner.cb"))
                          .SetLoops(2, LoopType::Yoyo);
    // The inner sequence fills 0.25 to 0.75 s. Its callback sits at the end of the first pass, 0.5
    // s or frame 30, and does not fire again as the yoyo runs back. SetUpdate is called on the
    // outer sequence only, and the nested one follows its clock.
    Sequence::Create()
        .AppendInterval(0.25f)
        .Append(inner)
        .Append(Tweens::MoveLocalX(t, 3, 0.25f))
        .SetUpdate(true)
        .OnComplete(tl.Mark("outer.end"));
    Time::SetTimeScale(0);
    Engine::RunFrames(60);
    EXPECT_EQ(tl.First("inner.cb"), 30);
    EXPECT_EQ(tl.Times("inner.cb"), 1u);
    EXPECT_EQ(tl.First("outer.end"), 60) << "0.25 + 2 x 0.25 + 0.25, at time scale 0";
    EXPECT_EQ(t->localScale(), Vector3::one()) << "the inner yoyo came back";
    EXPECT_EQ(t->localPosition().x, 3.0f);
}

TEST_F(TweenSequence, CallbackThatCompletesItsOwnSequenceFiresEachCallbackOnce) {
    Timeline tl;
    TweenHandle self;
    Sequence& s = Sequence::Create()
                      .InsertCallback(0.1f, [&] { self.Complete(); })
                      .InsertCallback(0.3f, tl.Mark("later"))
                      .Append(Marked(tl, "a", 0.5f))
                      .OnComplete(tl.Mark("done"));
    self = s;
    // Completing on frame 6 fires the remaining callbacks at once, from inside the step that is
    // walking the timeline. Running on past frame 18, the normal time of "later", would show any
    // second firing.
    Engine::RunFrames(30);
    EXPECT_EQ(tl.Times("later"), 1u);
    EXPECT_EQ(tl.Times("a.end"), 1u);
    EXPECT_EQ(tl.First("done"), 6);
    EXPECT_FALSE(self.IsActive());
}
