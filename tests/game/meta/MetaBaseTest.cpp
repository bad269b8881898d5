// A piece's dissolve and pop, in virtual time.
#include "game/meta/MetaFixture.h"

#include "meta/MetaAnimation.h"
#include "render/SpriteRenderer.h"

using namespace tn;

namespace metatest {

// Each test builds a small piece, starts its dissolve or pop, then steps the engine by hand, so
// every expectation falls on a known frame. Starting values are read before the first step,
// because the calls must apply them at once. Materials stand for what is drawn, the animation for
// what moves, and a callback counter shows that the end was reported exactly once.
class MetaBaseTest : public MetaTest {
protected:
    // A piece of two sprites and one animation, as a template would make it.
    MetaBase* MakePiece() {
        GameObject* go = GameObject::Create("Piece");
        go->AddComponent<SpriteRenderer>();
        GameObject* leaf = GameObject::Create("Leaf", go->transform());
        leaf->AddComponent<SpriteRenderer>();
        anim = leaf->AddComponent<MetaAnimation>();
        // Added after both sprites and the animation, since the dissolve test expects two
        // materials and a stilled animation before any frame has run.
        return go->AddComponent<MetaBase>();
    }
    // Belongs to the latest piece only; each MakePiece call overwrites it.
    MetaAnimation* anim = nullptr;
};

TEST_F(MetaBaseTest, DissolveRunsItsParameterFromOneEndToTheOtherInVirtualTime) {
    struct Case {
        bool on;
        float from, to, seconds;
    };
    for (const Case c : {Case{true, 1, 0, 1.7f}, Case{false, 0, 1, 2.0f}}) {
        SCOPED_TRACE(c.on ? "in" : "out");
        MetaBase* piece = MakePiece();
        ASSERT_EQ(piece->materials.size(), 2u);
        EXPECT_FALSE(anim->IsPlaying());  // held still from creation
        int calls = 0;
        piece->StartRoutine(piece->CoDissolve(c.on, false, [&] { ++calls; }, false));
        for (Material* mat : piece->materials) {
            EXPECT_FLOAT_EQ(mat->GetFloat(MetaBase::DISSOLVE), c.from);
            EXPECT_FLOAT_EQ(mat->GetFloat(MetaBase::IS_DISSOLVING), 1);
        }
        float last = c.from;
        int frames = 0;
        // The cap turns a callback that never comes into a failure instead of an endless loop.
        while (calls == 0 && frames < 1000) {
            Engine::Step();
            ++frames;
            const float now = piece->materials[0]->GetFloat(MetaBase::DISSOLVE);
            // The comparison is strict, so a frame that leaves the value unchanged fails too.
            EXPECT_TRUE(c.on ? now < last : now > last) << "frame " << frames;  // one way only
            last = now;
        }
        EXPECT_EQ(calls, 1);
        // One frame either way is allowed: at 60 frames a second, 2.0 s passes with 119 to 121
        // frames.
        EXPECT_NEAR(frames * Engine::kFixedDelta, c.seconds, 1.5f * Engine::kFixedDelta);
        EXPECT_NEAR(last, c.to, 0.02f);
        EXPECT_FLOAT_EQ(piece->materials[1]->GetFloat(MetaBase::DISSOLVE), last);
        EXPECT_FLOAT_EQ(piece->materials[0]->GetFloat(MetaBase::IS_DISSOLVING), 1);
        EXPECT_FALSE(anim->IsPlaying());
        // The dissolving flag drops one frame after the callback, hence the extra step.
        Engine::Step();
        EXPECT_FLOAT_EQ(piece->materials[0]->GetFloat(MetaBase::IS_DISSOLVING), 0);
        EXPECT_EQ(anim->IsPlaying(), c.on);  // a piece that melts keeps still
        Object::Destroy(piece->gameObject());
        Engine::Step();
    }
}

TEST_F(MetaBaseTest, ImmediateDissolveCallsBackInTheSameFrameAndStartsAnimationsOneFrameLater) {
    MetaBase* piece = MakePiece();
    bool called = false;
    piece->StartRoutine(piece->CoDissolve(true, false, [&] { called = true; }, true));
    EXPECT_TRUE(called);
    EXPECT_FLOAT_EQ(piece->materials[0]->GetFloat(MetaBase::DISSOLVE), 0);
    EXPECT_FALSE(anim->IsPlaying());
    Engine::Step();
    EXPECT_FLOAT_EQ(piece->materials[0]->GetFloat(MetaBase::IS_DISSOLVING), 0);
    EXPECT_TRUE(anim->IsPlaying());
}

TEST_F(MetaBaseTest, PopScalesInAndOutOverItsDuration) {
    MetaBase* piece = MakePiece();
    int done = 0;
    piece->PlayActiveAnim(true, [&] { ++done; });
    EXPECT_FLOAT_EQ(piece->transform()->localScale().x, 0);
    // The cast cuts off any part frame; two more frames make up for it.
    Engine::RunFrames(static_cast<int>(MetaBase::ACTIVE_ANIM_DURATION * 60) + 2);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(piece->transform()->localScale().x, 1);
    piece->PlayActiveAnim(false, [&] { ++done; });
    Engine::RunFrames(static_cast<int>(MetaBase::ACTIVE_ANIM_DURATION * 60) + 2);
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(piece->transform()->localScale().x, 0);
}

} // namespace metatest
