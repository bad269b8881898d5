// Particle effects: emission, lifetime, the end of an effect, replays, definitions and drawing.
#include "engine/EngineFixture.h"
#include "engine/storage/TestDirectory.h"
#include "engine/ui/UiFixture.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "particles/ParticleSystem.h"
#include "resources/Resources.h"
#include "ui/Canvas.h"

namespace tn {
namespace {

class ParticleSystemTest : public EngineTest {
protected:
    // Puts the effect on a canvas of its own. The build scope closes on return, so the caller
    // receives an effect that has already started with this definition; fields changed afterwards,
    // such as seed, need a new Play.
    ParticleSystem* Make(const ParticleDefinition& d, bool disableAtEnd = false) {
        GameObject* c = GameObject::CreateUI("Canvas");
        c->AddComponent<Canvas>();
        GameObject* go = GameObject::CreateUI("Effect", c->transform());
        BuildScope scope;  // fields before Awake/OnEnable, as a template sets them
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->definition = d;
        ps->stopActionDisable = disableAtEnd;
        return ps;
    }
    // The speeds vary so that particles spread out. The duration is a short 0.2 s, less than the
    // lifetimes the tests pass in, so the last particle's death decides when a burst that does not
    // loop is over.
    static ParticleDefinition Burst(int count, float lifeMin, float lifeMax) {
        ParticleDefinition d;
        d.burstCount = count;
        d.lifetimeMin = lifeMin;
        d.lifetimeMax = lifeMax;
        d.duration = 0.2f;
        d.speedMin = 100;
        d.speedMax = 400;
        d.gravity = 500;
        return d;
    }
    // Rounds up, so the frames cover at least the given time.
    static int FramesFor(float seconds) { return static_cast<int>(std::ceil(seconds / Engine::kFixedDelta)); }
};

TEST_F(ParticleSystemTest, ABurstEmitsItsCountAndAllDieByTheLongestLifetime) {
    ParticleSystem* ps = Make(Burst(25, 0.5f, 1.0f));
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 25);
    Engine::RunFrames(FramesFor(0.45f));
    EXPECT_EQ(ps->particleCount(), 25);  // nobody is older than the shortest lifetime yet
    float longest = 0;
    for (const auto& p : ps->particles()) longest = std::max(longest, p.lifetime);
    EXPECT_LE(longest, 1.0f);
    // Brings the total to at least the longest lifetime of 1 s; the extra frame absorbs rounding
    // in the time steps.
    Engine::RunFrames(FramesFor(1.0f - 0.45f) + 1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, AFinishedEffectDeactivatesItsObjectOnlyWhenAskedAndReplaysWhenReactivated) {
    // Each particle lives 0.3 s, so the effects are still running at the 0.2 s check and over by
    // the one at about 0.5 s.
    ParticleSystem* pooled = Make(Burst(5, 0.3f, 0.3f), true);
    ParticleSystem* kept = Make(Burst(5, 0.3f, 0.3f), false);
    int stopped = 0;
    pooled->onStopped += [&] { ++stopped; };
    Engine::RunFrames(FramesFor(0.2f));
    EXPECT_TRUE(pooled->gameObject()->activeSelf());
    Engine::RunFrames(FramesFor(0.3f));
    EXPECT_FALSE(pooled->gameObject()->activeSelf());
    EXPECT_TRUE(kept->gameObject()->activeSelf());
    EXPECT_FALSE(kept->isPlaying());
    // Frames went on running after the end, yet the event was raised once.
    EXPECT_EQ(stopped, 1);

    // Activation alone restarts the effect with a full burst; no Play call is needed.
    pooled->gameObject()->SetActive(true);  // taken from the pool again
    EXPECT_TRUE(pooled->isPlaying());
    EXPECT_EQ(pooled->particleCount(), 5);
}

TEST_F(ParticleSystemTest, TheSameSeedReplaysTheSameEffect) {
    ParticleSystem* a = Make(Burst(12, 0.5f, 1.5f));
    ParticleSystem* b = Make(Burst(12, 0.5f, 1.5f));
    ParticleSystem* other = Make(Burst(12, 0.5f, 1.5f));
    // The effects began playing inside Make, before these seeds were set, so each is started over
    // with Play.
    a->seed = b->seed = 42;
    other->seed = 43;
    a->Play();
    b->Play();
    other->Play();
    Engine::RunFrames(20);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    bool differs = false;
    // The index is also used on other, which is fine because 20 frames (1/3 s) is less than the
    // shortest lifetime of 0.5 s: all three still hold 12 particles.
    for (size_t i = 0; i < a->particles().size(); ++i) {
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
        if (!(a->particles()[i].position == other->particles()[i].position)) differs = true;
    }
    EXPECT_TRUE(differs);

    // Positions are copied because the replay overwrites the particles they come from.
    std::vector<Vector2> first;
    for (const auto& p : a->particles()) first.push_back(p.position);
    a->Play();
    Engine::RunFrames(20);
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(a->particles()[i].position, first[i]);
}

TEST_F(ParticleSystemTest, GravityPullsDownAndSpreadLimitsTheDirection) {
    ParticleDefinition d = Burst(50, 2, 2);
    d.direction = 90;
    // The spread is the full width of the cone, 15 degrees to either side of 90, hence the limits
    // 75 and 105. With gravity at 0 a particle stays on its launch line, so its position shows its
    // direction.
    d.spread = 30;
    d.gravity = 0;
    ParticleSystem* up = Make(d);
    d.gravity = 2000;
    ParticleSystem* heavy = Make(d);
    Engine::RunFrames(30);
    for (const auto& p : up->particles()) {
        float angle = std::atan2(p.position.y, p.position.x) * Mathf::Rad2Deg;
        EXPECT_GE(angle, 75 - 0.01f);
        EXPECT_LE(angle, 105 + 0.01f);
    }
    // After half a second gravity has pulled a heavy particle down by about 250 units, while the
    // top speed of 400 lifts it by at most 200. It ends below 0 and the others stay above, so the
    // comparison does not depend on equal launches.
    for (size_t i = 0; i < heavy->particles().size(); ++i) EXPECT_LT(heavy->particles()[i].position.y, up->particles()[i].position.y);
}

TEST_F(ParticleSystemTest, LoopingKeepsEmittingAndStopLetsItFinish) {
    ParticleDefinition d = Burst(4, 0.25f, 0.25f);
    d.loop = true;
    d.duration = 0.5f;
    ParticleSystem* ps = Make(d);
    Engine::RunFrames(FramesFor(3.0f));
    EXPECT_TRUE(ps->isPlaying());
    // A particle lives 0.25 s, so one alive after 3 s must have been emitted by a later loop.
    EXPECT_GT(ps->particleCount(), 0);
    ps->Stop();
    // Stop does not clear living particles; 0.3 s is enough for the last of them to die.
    Engine::RunFrames(FramesFor(0.3f));
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, DefinitionAssetReadsEveryField) {
    test::TestDirectory dir;
    // Mixes both colour notations, a single startSize that fills both size limits, an unknown key
    // to be ignored and a value of the wrong kind.
    dir.Write("ParticleSO/Sparkle.json", R"({"burstCount": 7, "lifetimeMin": 0.2, "lifetimeMax": 0.4, "speedMin": 10,
        "speedMax": 20, "direction": 45, "spread": 10, "gravity": 99, "startSize": 30, "scaleStart": 2, "scaleEnd": 0.5,
        "colorStart": "#FF000080", "colorEnd": [0, 0, 1, 0], "duration": 3, "loop": true, "sprite": "Sprites/X",
        "unknown": 1, "drag": "not a number"})");
    Resources::AddOverlay(dir.Path());
    ParticleDefinition d;
    ASSERT_TRUE(ParticleDefinition::Load("ParticleSO/Sparkle", d));
    Resources::ClearOverlays();
    EXPECT_EQ(d.burstCount, 7);
    EXPECT_FLOAT_EQ(d.lifetimeMax, 0.4f);
    EXPECT_FLOAT_EQ(d.direction, 45);
    EXPECT_FLOAT_EQ(d.gravity, 99);
    EXPECT_FLOAT_EQ(d.startSizeMin, 30);
    EXPECT_FLOAT_EQ(d.startSizeMax, 30);
    EXPECT_FLOAT_EQ(d.scaleEnd, 0.5f);
    EXPECT_NEAR(d.colorStart.r, 1, 1e-6);
    // The last hex pair of the colour is alpha: 0x80 is 128 of 255.
    EXPECT_NEAR(d.colorStart.a, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(d.colorEnd.b, 1, 1e-6);
    EXPECT_TRUE(d.loop);
    EXPECT_EQ(d.sprite, "Sprites/X");
    EXPECT_FLOAT_EQ(d.drag, 0);  // wrong kind: default kept
    EXPECT_FALSE(ParticleDefinition::Load("ParticleSO/Missing", d));
}

class ParticleDrawTest : public test::UiTest {};

TEST_F(ParticleDrawTest, ParticlesAreDrawnOnTheCanvasAroundTheEmitter) {
    Canvas* c = MakeCanvas();
    GameObject* go = MakeRect("Effect", c->transform(), {540, 960, 0, 0});
    ParticleDefinition d;
    d.burstCount = 30;
    // Five seconds far outlasts the 20 frames, so all 30 particles are still there for the final
    // count.
    d.lifetimeMin = d.lifetimeMax = 5;
    d.speedMin = 100;
    d.speedMax = 300;
    d.startSizeMin = d.startSizeMax = 40;
    d.colorStart = d.colorEnd = Color(1, 0, 0, 1);
    ParticleSystem* ps = nullptr;
    {
        BuildScope scope;
        ps = go->AddComponent<ParticleSystem>();
        ps->definition = d;
    }
    Engine::RunFrames(20);
    Frame();
    // Loose limits, so that red blended with the background at particle edges still counts.
    auto red = [](test::Rgba p) { return p.r > 100 && p.g < 60; };
    // Emitter at screen (270, 480); after 1/3 s particles are within 300 * 0.34 units (51 px) of it.
    EXPECT_GT(Count({210, 420, 120, 120}, red), 200);
    // The leftmost particle centre is at about 270 - 51 = 219, and its 40 units are 20 px wide, so
    // nothing reaches the strip that ends at 200.
    EXPECT_EQ(Count({0, 0, 200, 960}, red), 0);
    EXPECT_EQ(ps->particleCount(), 30);
}

} // namespace
} // namespace tn
