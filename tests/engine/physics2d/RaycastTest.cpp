#include "engine/physics2d/PhysicsFixture.h"

#include "core/Transform.h"
#include "physics2d/RaycastHit2D.h"

// Game code includes these headers; Box2D must stay behind them.
#if defined(B2_API) || defined(BOX2D_H)
#error "a public physics2d header pulled in Box2D"
#endif

using namespace tn;
using Strings = std::vector<std::string>;

using RaycastTest = PhysicsTest;

// Three overlapping 2x2 boxes on the x axis, created out of ray order, at different depths.
class RaycastRowTest : public PhysicsTest {
protected:
    void SetUp() override {
        Box("far", {5, 0, 0}, {2, 2});      // x 4..6
        Box("near", {2, 0, -1}, {2, 2});    // x 1..3
        Box("middle", {3.5f, 0, 1}, {2, 2});  // x 2.5..4.5
    }
};

TEST_F(RaycastRowTest, HitsComeSortedByDistanceWithEntryPointsAndNormals) {
    // An unnormalised direction: distances are still in world units.
    auto hits = Physics2D::RaycastAll({0, 0}, {2, 0});
    ASSERT_EQ(Names(hits), (Strings{"near", "middle", "far"}));
    const float entry[] = {1.0f, 2.5f, 4.0f};
    for (size_t i = 0; i < hits.size(); ++i) {
        SCOPED_TRACE(Names(hits)[i]);
        EXPECT_NEAR(hits[i].distance, entry[i], 1e-4f);
        EXPECT_NEAR(hits[i].point.x, entry[i], 1e-4f);
        EXPECT_NEAR(hits[i].point.y, 0.0f, 1e-4f);
        EXPECT_NEAR(hits[i].normal.x, -1.0f, 1e-4f);
        EXPECT_EQ(hits[i].transform, hits[i].collider->transform());
    }
    // Cast back from the other side: the order flips.
    EXPECT_EQ(Names(Physics2D::RaycastAll({10, 0}, {-1, 0})), (Strings{"far", "middle", "near"}));
}

TEST_F(RaycastRowTest, DistanceLimitsTheRay) {
    auto hits = Physics2D::RaycastAll({0, 0}, {1, 0}, 3.0f);
    ASSERT_EQ(Names(hits), (Strings{"near", "middle"}));
    EXPECT_NEAR(hits[1].fraction, 2.5f / 3.0f, 1e-4f);
    EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {1, 0}, 0.9f).empty());
    EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {-1, 0}).empty());
}

TEST_F(RaycastRowTest, BoxesContainingTheOriginAreHitAtDistanceZeroNearestCameraFirst) {
    // 2.8 is inside "near" (z -1) and "middle" (z 1); "far" is entered at 4.
    auto hits = Physics2D::RaycastAll({2.8f, 0}, {1, 0});
    ASSERT_EQ(Names(hits), (Strings{"near", "middle", "far"}));
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[1].distance, 0.0f);
    EXPECT_NEAR(hits[0].point.x, 2.8f, 1e-6f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-6f);
    EXPECT_NEAR(hits[2].distance, 1.2f, 1e-4f);
}

// A tap: a zero-length or depth-only ray at the touch point must return every tile under it.
TEST_F(RaycastTest, TapReturnsEveryBoxUnderThePointByDepthThenCreation) {
    Box("middleA", {0, 0, 1});
    Box("top", {0.3f, 0.3f, -2});
    Box("bottom", {-0.2f, 0.1f, 3});
    Box("middleB", {0.1f, -0.3f, 1});
    Box("beside", {1.2f, 0, -5});  // x 0.7..1.7: not under the tap
    const Vector2 tap{0.25f, 0.05f};
    const Strings byDepth{"top", "middleA", "middleB", "bottom"};

    struct Case {
        const char* what;
        Vector2 direction;
        float distance;
    };
    const Case cases[] = {
        {"zero direction", {0, 0}, Physics2D::kInfinity},
        {"depth-only direction", Vector3{0, 0, 1}, Physics2D::kInfinity},
        {"zero distance", {1, 0}, 0.0f},
        {"tiny distance", {0, 1}, 1e-6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto hits = Physics2D::RaycastAll(tap, c.direction, c.distance);
        EXPECT_EQ(Names(hits), byDepth);
        for (auto& h : hits) EXPECT_EQ(h.distance, 0.0f);
    }
    EXPECT_EQ(Names(Physics2D::OverlapPointAll(tap)), (Strings{"middleA", "top", "bottom", "middleB"}));
    // Just outside every box, though inside Box2D's fattened bounds of "middleB".
    EXPECT_TRUE(Physics2D::RaycastAll({0.65f, -0.85f}, {0, 0}).empty());
    EXPECT_TRUE(Physics2D::OverlapPointAll({0.65f, -0.85f}).empty());
}

TEST_F(RaycastTest, RaysFollowRotatedAndScaledBoxes) {
    // A 1x1 box turned 45 degrees: its upper-left edge is x - y = -0.707 (-1.414 once scaled by 2).
    BoxCollider2D* diamond = Box("diamond", {0, 0, 0});
    diamond->transform()->SetLocalEulerAngles({0, 0, 45});
    Engine::Step();
    auto hits = Physics2D::RaycastAll({-5, 0.1f}, {1, 0});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 5.0f - 0.70711f + 0.1f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.x, -0.70711f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.y, 0.70711f, 1e-3f);

    diamond->transform()->SetLocalScale({2, 2, 1});
    Engine::Step();
    hits = Physics2D::RaycastAll({-5, 0.1f}, {1, 0});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 5.0f - 1.41421f + 0.1f, 1e-3f);
}
