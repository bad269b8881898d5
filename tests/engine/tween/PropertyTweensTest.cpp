/*
 * Starts tweens on transforms, rect transforms and fake interface components, steps the engine a
 * counted number of frames and compares what the targets then hold. Times turn into frames at 60
 * per second, so a 0.5 s tween ends on frame 30 and can be checked halfway on frame 15. Midway
 * checks that need an exact value set a linear ease, while end values are compared without regard
 * to the curve. Punch and shake tests share the Motion accessors and Record, which turns a run
 * into a list of offsets from the start. Tests that run several cases shut the engine down after
 * each one, so no tween or object carries over.
 */
#include "engine/tween/TweenTestSupport.h"
#include "core/Random.h"
#include "core/RectTransform.h"
#include "tween/TweenHandle.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace tn;
using namespace tn::test;

namespace {

// Checks each axis separately, so a failure shows which one is off, with the case name in what.
void ExpectNear(Vector3 a, Vector3 b, const std::string& what, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// A transform under a moved, turned and scaled parent, so world and local values differ.
Transform* ChildTransform() {
    Transform* parent = NewTransform("parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 1});
    Transform* t = GameObject::Create("child", parent)->transform();
    // The world position comes out as (8, 2, 0): (1, 1) scaled by 2 is (2, 2), turned by 90
    // degrees is (-2, 2), and moved by 10 along x is (8, 2). A tween that mixed up local and world
    // space would therefore miss its expected value.
    t->SetLocalPosition({1, 1, 0});
    return t;
}

} // namespace

using TweenProperties = EngineTest;

TEST_F(TweenProperties, EachPropertyReachesItsEndValueAndLeavesTheRestAlone) {
    struct Case {
        const char* name;
        std::function<void(Transform*)> start;
        std::function<Vector3(Transform*)> read;
        Vector3 expected;
    };
    // Each expected vector also holds the components the tween must not touch. MoveX to 3 expects
    // (3, 2, 0), where 2 is the world y from the setup, while MoveLocalX to -4 expects (-4, 1, 0),
    // where 1 is the local y.
    const Case cases[] = {
        {"Move", [](Transform* t) { Tweens::Move(t, {3, 4, 5}, 0.5f); }, [](Transform* t) { return t->position(); },
         {3, 4, 5}},
        {"MoveX keeps world y", [](Transform* t) { Tweens::MoveX(t, 3, 0.5f); },
         [](Transform* t) { return t->position(); }, {3, 2, 0}},
        {"MoveY keeps world x", [](Transform* t) { Tweens::MoveY(t, 7, 0.5f); },
         [](Transform* t) { return t->position(); }, {8, 7, 0}},
        {"MoveLocal", [](Transform* t) { Tweens::MoveLocal(t, {2, 3, 0}, 0.5f); },
         [](Transform* t) { return t->localPosition(); }, {2, 3, 0}},
        {"MoveLocalX", [](Transform* t) { Tweens::MoveLocalX(t, -4, 0.5f); },
         [](Transform* t) { return t->localPosition(); }, {-4, 1, 0}},
        {"MoveLocalY", [](Transform* t) { Tweens::MoveLocalY(t, -4, 0.5f); },
         [](Transform* t) { return t->localPosition(); }, {1, -4, 0}},
        {"Scale uniform", [](Transform* t) { Tweens::Scale(t, 0.0f, 0.5f); },
         [](Transform* t) { return t->localScale(); }, {0, 0, 0}},
        {"Scale vector", [](Transform* t) { Tweens::Scale(t, Vector3{2, 3, 1}, 0.5f); },
         [](Transform* t) { return t->localScale(); }, {2, 3, 1}},
        {"ScaleY", [](Transform* t) { Tweens::ScaleY(t, 1.2f, 0.5f); },
         [](Transform* t) { return t->localScale(); }, {1, 1.2f, 1}},
        {"ScaleX", [](Transform* t) { Tweens::ScaleX(t, 0.5f, 0.5f); },
         [](Transform* t) { return t->localScale(); }, {0.5f, 1, 1}},
        {"RotateLocal", [](Transform* t) { Tweens::RotateLocal(t, 45, 0.5f); },
         [](Transform* t) { return t->localEulerAngles(); }, {0, 0, 45}},
        {"Rotate world", [](Transform* t) { Tweens::Rotate(t, 30, 0.5f); },
         [](Transform* t) { return Vector3{0, 0, t->eulerAngles().z}; }, {0, 0, 30}},
    };
    for (const Case& c : cases) {
        Transform* t = ChildTransform();
        // The single-axis world cases take their untouched coordinate from this position, so a
        // change to ChildTransform fails here first, with a clear label.
        ExpectNear(t->position(), {8, 2, 0}, "the setup the cases assume");
        c.start(t);
        // 30 frames are exactly the 0.5 s each case uses, so the value is read on the frame the
        // tween ends.
        Engine::RunFrames(30);
        ExpectNear(c.read(t), c.expected, c.name);
        Engine::Shutdown();
    }
}

TEST_F(TweenProperties, RotationDoesNotWrapAndAxisTweensCombine) {
    Transform* t = NewTransform();
    Tweens::RotateLocal(t, 720, 1.0f).SetEase(Ease::Linear);
    Tweens::MoveLocalX(t, 4, 1.0f);
    // Ends on frame 30 while the x tween runs on to frame 60. If the x tween wrote back a y it had
    // read at its start, the finished y move would be undone.
    Tweens::MoveLocalY(t, 6, 0.5f);
    Engine::RunFrames(45);
    // Frame 45 of 60 is three quarters of the way, and 0.75 x 720 = 540. The angle is stored as
    // written, not reduced to 180, so a tween can turn through more than one full circle.
    EXPECT_NEAR(t->localEulerAngles().z, 540, 1e-2f) << "0 -> 720 turns twice, through 360";
    Engine::RunFrames(15);
    EXPECT_EQ(t->localEulerAngles().z, 720.0f);
    EXPECT_EQ(t->localPosition(), (Vector3{4, 6, 0})) << "x and y tweens each keep the other axis";
}

TEST_F(TweenProperties, AnchoredPositionOfARectTransform) {
    RectTransform* rt = GameObject::CreateUI("panel")->rectTransform();
    rt->SetAnchoredPosition({10, 20});
    Tweens::MoveAnchoredY(rt, -300, 0.5f);
    // Runs beside the y tween but ends on frame 15, half as long, so y has to go on changing
    // without disturbing the finished x.
    Tweens::MoveAnchoredX(rt, 50, 0.25f);
    Engine::RunFrames(30);
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{50, -300}));
    // Starts from the (50, -300) left by the tweens above, so halfway y is -150.
    Tweens::MoveAnchored(rt, {0, 0}, 0.5f).SetEase(Ease::Linear);
    Engine::RunFrames(15);
    EXPECT_NEAR(rt->anchoredPosition().y, -150, 1e-3f);
}

TEST_F(TweenProperties, ColourAlphaAndFillOfInterfaceTargets) {
    auto* image = GameObject::Create("img")->AddComponent<FakeImage>();
    image->color = Color(1, 0.5f, 0, 1);
    Tweens::Fade(image, 0.0f, 0.5f).SetEase(Ease::Linear);
    // Fade and fill run together on one image, as they write different fields of it.
    Tweens::Fill(image, 0.75f, 0.5f);
    Engine::RunFrames(15);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
    EXPECT_EQ(image->color.g, 0.5f) << "a fade leaves the colour itself alone";
    Engine::RunFrames(15);
    EXPECT_EQ(image->color, Color(1, 0.5f, 0, 0));
    EXPECT_EQ(image->fill, 0.75f);
    // Both tweens ended on this frame, and a finished tween no longer counts as tweening its
    // target.
    EXPECT_FALSE(TweenManager::IsTweening(image));

    Tweens::Recolor(image, Color(0, 0, 1, 1), 0.5f).SetEase(Ease::Linear);
    EXPECT_TRUE(TweenManager::IsTweening(image)) << "registered under the component behind the interface";
    Engine::RunFrames(15);
    // The tween starts from the faded colour (1, 0.5, 0, 0), so halfway to (0, 0, 1, 1) red has
    // fallen to 0.5 and alpha has risen to 0.5. Recolor moves alpha too, unlike Fade, which moves
    // nothing else.
    EXPECT_NEAR(image->color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
    Engine::RunFrames(15);
    EXPECT_EQ(image->color, Color(0, 0, 1, 1));
}

TEST_F(TweenProperties, RelativeAndFrom) {
    Transform* t = NewTransform();
    t->SetLocalPosition({3, 0, 0});
    // The 2 is an offset from the current x, so the move ends at 3 + 2 = 5.
    Tweens::MoveLocalX(t, 2, 0.5f).SetRelative();
    Engine::RunFrames(30);
    EXPECT_EQ(t->localPosition().x, 5.0f);

    // From: shown at once (even while delayed), then back to where it was.
    t->SetLocalScale({2, 2, 2});
    // With From, the given 0 becomes the start and the current scale of 2 becomes the end.
    Tweens::Scale(t, 0.0f, 0.5f).From().SetDelay(0.25f);
    EXPECT_EQ(t->localScale(), Vector3::zero());
    // The 0.25 s delay is 15 frames, so frame 14 is the last one wholly inside it.
    Engine::RunFrames(14);
    EXPECT_EQ(t->localScale(), Vector3::zero()) << "held while delayed";
    // Now on frame 30, which is 15 frames into the 0.5 s tween. The remaining 15 frames bring it
    // to its end on frame 45.
    Engine::RunFrames(16);
    EXPECT_GT(t->localScale().x, 0.5f);
    Engine::RunFrames(15);
    EXPECT_EQ(t->localScale(), (Vector3{2, 2, 2}));

    // Relative From: start at current + offset, in either order of the calls.
    Tweens::MoveLocalX(t, -10, 0.5f).From().SetRelative();
    // x was 5, so the tween starts at 5 - 10 = -5 and returns to 5. Without SetRelative it would
    // start at -10. From has already been applied when SetRelative is called, so the start must be
    // worked out again at that point.
    EXPECT_EQ(t->localPosition().x, -5.0f);
    Engine::RunFrames(30);
    EXPECT_EQ(t->localPosition().x, 5.0f);
}

TEST_F(TweenProperties, GenericValuesAndNumbers) {
    Transform* owner = NewTransform();
    Vector2 v2{};
    Color col = Color::black();
    std::vector<float> counted;
    // The getter supplies the start value and the setter receives each new one. Both capture
    // locals by reference, so the locals have to outlive the tween, which ends within the 30
    // frames below.
    Tweens::Vector2Value(owner, [&] { return v2; }, [&](Vector2 v) { v2 = v; }, {4, -4}, 0.5f);
    // The owner may be null, and such a tween still runs; it just has no object to be looked up
    // by.
    Tweens::ColorValue(nullptr, [&] { return col; }, [&](Color c) { col = c; }, Color::white(), 0.5f);
    Tweens::Number(nullptr, 10, 20, 0.5f, [&](float v) { counted.push_back(v); }).SetEase(Ease::Linear);
    EXPECT_TRUE(TweenManager::IsTweening(owner));
    Engine::RunFrames(30);
    EXPECT_EQ(v2, (Vector2{4, -4}));
    EXPECT_EQ(col, Color::white());
    // The setter runs once per frame and not at creation, so 0.5 s gives 30 calls. The first
    // already shows one frame of progress, 10 + 10 / 30, and the last is exactly 20.
    ASSERT_EQ(counted.size(), 30u);
    EXPECT_NEAR(counted.front(), 10 + 10.0f / 30, 1e-4f);
    EXPECT_EQ(counted.back(), 20.0f);
}

TEST_F(TweenProperties, TypedTextRevealsEveryCharacterByTheEnd) {
    auto* text = GameObject::Create("label")->AddComponent<FakeText>();
    text->text = "old";
    text->visible = 3;
    TweenHandle h = Tweens::TypeText(text, 0.7f).SetDelay(0.1f);
    EXPECT_EQ(text->visible, 0) << "hidden at once";
    text->text = "Hello, world!";  // set after the tween, before it starts: the new count is used
    std::vector<int> shown;
    // Steps until the tween ends by itself, so the number of entries measures its whole length,
    // delay included. shown[i] holds the count after frame i + 1.
    while (h.IsActive()) {
        Engine::Step();
        shown.push_back(text->visible);
    }
    EXPECT_EQ(shown.size(), 48u) << "0.1 s delay + 0.7 s";
    EXPECT_EQ(shown.back(), 13);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // The count is rounded down: one frame before the end it is 41 / 42 x 13 = 12.7, so 12.
    EXPECT_LT(shown[shown.size() - 2], 13) << "the last character shows on the last frame";
    // The delay takes 6 frames and the typing 42, so frame 27 is 21 frames into the typing.
    EXPECT_EQ(shown[26], 6) << "frame 27, half the time: 6.5 -> 6 characters";
}

// --- Punch and shake ---------------------------------------------------------------------------------

namespace {

// Lets one test body handle position, scale and rotation: read and write reach the same local
// property, so an offset is always measured on the value the tween changes.
struct Motion {
    std::function<Tween&(Transform*)> start;
    std::function<Vector3(Transform*)> read;
    std::function<void(Transform*, Vector3)> write;
};

const Motion kPosition{nullptr, [](Transform* t) { return t->localPosition(); },
                       [](Transform* t, Vector3 v) { t->SetLocalPosition(v); }};
const Motion kScale{nullptr, [](Transform* t) { return t->localScale(); },
                    [](Transform* t, Vector3 v) { t->SetLocalScale(v); }};
const Motion kRotation{nullptr, [](Transform* t) { return t->localEulerAngles(); },
                       [](Transform* t, Vector3 v) { t->SetLocalEulerAngles(v); }};

// Offsets from the start seen on every frame until the tween ends.
std::vector<Vector3> Record(Transform* t, const Motion& m, TweenHandle h, Vector3 start) {
    // Entry i is the offset after frame i + 1, and the last entry is from the frame on which the
    // tween ended. The caller must have written the start value before the tween is created.
    std::vector<Vector3> offsets;
    // The cap turns a tween that never ends into a failed check instead of a hanging test.
    while (h.IsActive() && offsets.size() < 1000) {
        Engine::Step();
        offsets.push_back(m.read(t) - start);
    }
    return offsets;
}

// Looks at the half-open range [from, to), cut off at the end of the list, and gives 0 if nothing
// lies in it. The axis is a member pointer, so &Vector3::x reads x.
float MaxAbs(const std::vector<Vector3>& v, size_t from, size_t to, float Vector3::*axis) {
    float m = 0;
    for (size_t i = from; i < to && i < v.size(); ++i) m = std::max(m, std::fabs(v[i].*axis));
    return m;
}

} // namespace

TEST_F(TweenProperties, PunchSwingsAndLandsExactlyOnTheStart) {
    struct Case {
        const char* name;
        const Motion* motion;
        std::function<Tween&(Transform*)> start;
        Vector3 strength;
        Vector3 from;
    };
    // Start values such as 1.3 and 33.3 have no exact float form. A punch that ended by adding and
    // removing offsets could come back slightly off, and the exact comparison below would show it.
    const Case cases[] = {
        {"position", &kPosition, [](Transform* t) -> Tween& { return Tweens::PunchPosition(t, {0.5f, 0, 0}, 0.5f); },
         {0.5f, 0, 0}, {1.3f, -2.7f, 0.1f}},
        {"scale", &kScale, [](Transform* t) -> Tween& { return Tweens::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.2f); },
         {0.2f, 0.2f, 0.2f}, {0.7f, 0.7f, 0.7f}},
        {"rotation", &kRotation,
         [](Transform* t) -> Tween& { return Tweens::PunchRotation(t, {0, 0, 30}, 1.0f, 4, 0.5f); }, {0, 0, 30},
         {0, 0, 33.3f}},
    };
    for (const Case& c : cases) {
        Transform* t = NewTransform();
        c.motion->write(t, c.from);
        auto offsets = Record(t, *c.motion, c.start(t), c.from);
        ASSERT_FALSE(offsets.empty());
        EXPECT_EQ(c.motion->read(t), c.from) << c.name << ": exactly the start, not next to it";
        float peak = 0, below = 0;
        for (const Vector3& o : offsets) {
            // Projects the offset onto the strength and divides by its squared length, so 1 means
            // the full strength whatever the unit. For strength (0.5, 0, 0), an offset of 0.25
            // gives 0.125 / 0.25 = 0.5.
            const float along = (o.x * c.strength.x + o.y * c.strength.y + o.z * c.strength.z) /
                                c.strength.SqrMagnitude();  // in units of the strength
            peak = std::max(peak, along);
            below = std::min(below, along);
        }
        EXPECT_GT(peak, 0.5f) << c.name << ": it really moves";
        EXPECT_LE(peak, 1.0f + 1e-4f) << c.name << ": never past the strength";
        EXPECT_LT(below, -0.1f) << c.name << ": elastic swings go back past the start";
        // Only the sign matters here, so the projection is not divided by the squared length.
        const float first = offsets[0].x * c.strength.x + offsets[0].y * c.strength.y + offsets[0].z * c.strength.z;
        EXPECT_GT(first, 0.0f) << c.name << ": the first swing goes the way of the strength";
        Engine::Shutdown();
    }
}

TEST_F(TweenProperties, PunchWithoutElasticityStaysOnOneSide) {
    Transform* t = NewTransform();
    // The last argument, 0, is the elasticity; with none, the swings come back to the start but do
    // not cross it.
    auto offsets = Record(t, kPosition, Tweens::PunchPosition(t, {0, 1, 0}, 1.0f, 5, 0.0f), {});
    for (const Vector3& o : offsets) EXPECT_GE(o.y, 0.0f);
    EXPECT_GT(MaxAbs(offsets, 0, offsets.size(), &Vector3::y), 0.5f);
    EXPECT_EQ(t->localPosition(), Vector3::zero());
}

TEST_F(TweenProperties, ShakeStaysWithinStrengthShrinksAndLandsExactlyOnTheStart) {
    struct Case {
        const char* name;
        const Motion* motion;
        std::function<Tween&(Transform*)> start;
        Vector3 bound;
        float Vector3::*axis;
    };
    // The last argument of each call is a fixed seed, so a run repeats exactly. A bound of 0 means
    // that axis must stay still, and axis names one that does shake, for the fade-out check.
    const Case cases[] = {
        {"position", &kPosition, [](Transform* t) -> Tween& { return Tweens::ShakePosition(t, 1.0f, 0.3f, 10, 90, true, 7); },
         {0.3f, 0.3f, 0}, &Vector3::x},
        {"rotation", &kRotation,
         [](Transform* t) -> Tween& { return Tweens::ShakeRotation(t, 1.0f, 20.0f, 12, 10, true, 8); }, {0, 0, 20},
         &Vector3::z},
        {"scale", &kScale, [](Transform* t) -> Tween& { return Tweens::ShakeScale(t, 1.0f, Vector3{0.2f, 0.4f, 0}, 10, 45, true, 9); },
         {0.2f, 0.4f, 0}, &Vector3::y},
    };
    for (const Case& c : cases) {
        Transform* t = NewTransform();
        // Moves away from the default value, so a shake that ended at zero or at the default
        // instead of its own start would fail.
        const Vector3 from = c.motion->read(t) + Vector3{0.5f, 0.25f, 3};
        c.motion->write(t, from);
        auto offsets = Record(t, *c.motion, c.start(t), from);
        ASSERT_EQ(offsets.size(), 60u) << c.name;
        EXPECT_EQ(c.motion->read(t), from) << c.name;
        for (const Vector3& o : offsets) {
            EXPECT_LE(std::fabs(o.x), c.bound.x + 1e-4f) << c.name;
            EXPECT_LE(std::fabs(o.y), c.bound.y + 1e-4f) << c.name;
            EXPECT_LE(std::fabs(o.z), c.bound.z + 1e-4f) << c.name;
        }
        // Compares the first quarter of the 60 frames with the last. Single frames would not do,
        // as a shake can pass close to its start at any time.
        const float early = MaxAbs(offsets, 0, 15, c.axis), late = MaxAbs(offsets, 45, 60, c.axis);
        EXPECT_GT(early, 0.0f) << c.name << ": it really shakes";
        EXPECT_LT(late, early) << c.name << ": fading out";
        Engine::Shutdown();
    }
}

TEST_F(TweenProperties, ShakeIsRepeatableFromItsSeed) {
    // Builds a new transform on each call and shuts the engine down afterwards, so the seed is the
    // only thing that differs between runs.
    auto run = [](uint64_t seed) {
        Transform* t = NewTransform();
        auto offsets = Record(t, kPosition, Tweens::ShakePosition(t, 0.5f, 1.0f, 20, 90, false, seed), {});
        Engine::Shutdown();
        return offsets;
    };
    const auto a = run(42), b = run(42), c = run(43);
    // 0.5 s is 30 frames, so indexes 20 to 27, read below, lie in the last third but before the
    // landing on index 29.
    ASSERT_EQ(a.size(), 30u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Without fade-out the amplitude holds: late offsets are as large as early ones can be.
    EXPECT_GT(MaxAbs(a, 20, 28, &Vector3::x) + MaxAbs(a, 20, 28, &Vector3::y), 0.5f);

    // Seed 0 draws from tn::Random, which is itself seedable.
    auto fromRandom = [] {
        // Random is reset before the shake draws its seed, so both calls get the same one and the
        // recorded offsets match exactly.
        Random::InitState(5);
        Transform* t = NewTransform();
        auto offsets = Record(t, kPosition, Tweens::ShakePosition(t, 0.5f, 1.0f), {});
        Engine::Shutdown();
        return offsets;
    };
    EXPECT_EQ(fromRandom(), fromRandom());
}
