/*
 * Checks that queries find a box collider while it is active, enabled and alive, at the place
 * where its transform puts it, and not otherwise. Each test builds a few boxes, changes them and
 * asks four kinds of query about one point; the helpers pass only if all four agree. Hiding and
 * destroying must show at once, while a move is checked after Engine::Step or
 * Physics2D::SyncTransforms. ProxyCount shows what the physics world still holds, apart from what
 * queries return. Tests that loop over cases shut the engine down after each one, so the next
 * starts with an empty scene.
 */
#include "engine/physics2d/PhysicsFixture.h"

#include "core/Transform.h"

#include <functional>

using namespace tn;
using Strings = std::vector<std::string>;

class ColliderLifecycleTest : public PhysicsTest {
protected:
    // Every query kind at one point, each reduced to the names it found; the ray ends at the point.
    static std::vector<Strings> EveryQueryAt(Vector2 p) {
        // The third query is a ray of no length at the point; the fourth starts 5 units to the
        // left and stops there. A box lying anywhere on that stretch is found too, so tests must
        // keep it clear.
        return {Names(Physics2D::OverlapBoxAll(p, {0.5f, 0.5f}, 0)), Names(Physics2D::OverlapPointAll(p)),
                Names(Physics2D::RaycastAll(p, {0, 0})), Names(Physics2D::RaycastAll(p + Vector2{-5, 0}, {1, 0}, 5))};
    }
    // The list must hold this one name and nothing else: a second box at the point, or the same
    // one reported twice, fails.
    static bool FoundByEveryQuery(Vector2 p, const std::string& name) {
        for (const Strings& s : EveryQueryAt(p))
            if (s != Strings{name}) return false;
        return true;
    }
    static bool FoundByNoQuery(Vector2 p) {
        for (const Strings& s : EveryQueryAt(p))
            if (!s.empty()) return false;
        return true;
    }
};

TEST_F(ColliderLifecycleTest, HiddenCollidersAreNeverReturnedAndComeBackWhenShown) {
    struct Case {
        const char* what;
        // Hides the box with false and shows it again with true, acting on the collider, its
        // object or an ancestor.
        std::function<void(BoxCollider2D*, bool)> show;
    };
    const Case cases[] = {
        {"collider disabled", [](BoxCollider2D* c, bool on) { c->SetEnabled(on); }},
        {"object inactive", [](BoxCollider2D* c, bool on) { c->gameObject()->SetActive(on); }},
        {"parent inactive", [](BoxCollider2D* c, bool on) { c->transform()->parent()->gameObject()->SetActive(on); }},
        {"grandparent inactive",
         [](BoxCollider2D* c, bool on) { c->transform()->parent()->parent()->gameObject()->SetActive(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* grandparent = GameObject::Create("grandparent");
        GameObject* parent = GameObject::Create("parent", grandparent->transform());
        BoxCollider2D* box = Box("box", {0, 0}, {1, 1}, parent->transform());
        ASSERT_TRUE(FoundByEveryQuery({0, 0}, "box"));
        c.show(box, false);
        // Checked before and after a step: hiding works at once, and the frame update must not
        // bring the box back.
        EXPECT_TRUE(FoundByNoQuery({0, 0}));
        Engine::Step();
        EXPECT_TRUE(FoundByNoQuery({0, 0}));
        c.show(box, true);
        EXPECT_TRUE(FoundByEveryQuery({0, 0}, "box"));
        // Without this the next case would find two boxes at the origin.
        Engine::Shutdown();
    }
}

TEST_F(ColliderLifecycleTest, DestroyedCollidersVanishAtOnceAndLoseTheirProxyAtFrameEnd) {
    struct Case {
        const char* what;
        std::function<void(BoxCollider2D*)> destroy;
    };
    const Case cases[] = {
        {"object destroyed", [](BoxCollider2D* c) { Object::Destroy(c->gameObject()); }},
        {"collider destroyed", [](BoxCollider2D* c) { Object::Destroy(c); }},
        {"parent destroyed", [](BoxCollider2D* c) { Object::Destroy(c->transform()->parent()->gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = GameObject::Create("parent");
        BoxCollider2D* box = Box("box", {0, 0}, {1, 1}, parent->transform());
        // Stands far from the point being tested, to show that only the destroyed collider loses
        // its proxy.
        Box("other", {10, 10});
        ASSERT_EQ(Physics2D::ProxyCount(), 2u);
        c.destroy(box);
        EXPECT_TRUE(FoundByNoQuery({0, 0}));  // still alive this frame, but on its way out
        Engine::Step();
        EXPECT_TRUE(FoundByNoQuery({0, 0}));
        EXPECT_EQ(Physics2D::ProxyCount(), 1u);
        EXPECT_TRUE(FoundByEveryQuery({10, 10}, "other"));
        Engine::Shutdown();
    }
}

TEST_F(ColliderLifecycleTest, CollidersFollowTheirTransformsEachFrame) {
    GameObject* board = GameObject::Create("board");
    BoxCollider2D* tile = Box("tile", {0, 0}, {1, 1}, board->transform());
    ASSERT_TRUE(FoundByEveryQuery({0, 0}, "tile"));

    // The board is still at the origin and unturned, so this world position is also the tile's
    // local (3, 0).
    tile->transform()->SetPosition({3, 0, 0});
    Engine::Step();
    EXPECT_TRUE(FoundByNoQuery({0, 0}));
    EXPECT_TRUE(FoundByEveryQuery({3, 0}, "tile"));

    // The parent moves, turns and grows: the tile at local (3, 0) ends up at world (10, 6), twice as big.
    board->transform()->SetPosition({10, 0, 0});
    board->transform()->SetLocalEulerAngles({0, 0, 90});
    board->transform()->SetLocalScale({2, 2, 1});
    Engine::Step();
    EXPECT_TRUE(FoundByNoQuery({3, 0}));
    // Scaling takes (3, 0) to (6, 0), the quarter turn to (0, 6), and the board's position to (10,
    // 6).
    EXPECT_TRUE(FoundByEveryQuery({10, 6}, "tile"));
    // At double size the tile reaches 11 and 7; at its old size it would end at 10.5 and 6.5 and
    // miss this point.
    EXPECT_TRUE(FoundByEveryQuery({10.9f, 6.9f}, "tile"));

    // Within one frame, after the frame's first query, a move shows once transforms are synced.
    tile->transform()->SetLocalPosition({0, 0, 0});
    Physics2D::SyncTransforms();
    EXPECT_TRUE(FoundByEveryQuery({10, 0}, "tile"));
}

TEST_F(ColliderLifecycleTest, CollidersAddedAfterTheFramesFirstQueryArePlacedWhereTheyEndUp) {
    Box("first", {0, 0});
    ASSERT_TRUE(FoundByEveryQuery({0, 0}, "first"));
    // Built the usual way: the collider is enabled before the object is moved into place.
    GameObject* late = GameObject::Create("late");
    // Enabled while still at the origin. No step or sync follows the move, so the query itself has
    // to pick up the final position.
    late->AddComponent<BoxCollider2D>();
    late->transform()->SetPosition({5, 5, 0});
    EXPECT_TRUE(FoundByEveryQuery({5, 5}, "late"));
    EXPECT_TRUE(FoundByEveryQuery({0, 0}, "first"));
}

TEST_F(ColliderLifecycleTest, QueriesSurviveResetAndShutdown) {
    Box("a", {0, 0});
    ASSERT_TRUE(FoundByEveryQuery({0, 0}, "a"));
    // A reset in mid-game drops the world; enabled colliders come back.
    Physics2D::Reset();
    // The world stays empty until the next query, which puts the enabled colliders back.
    EXPECT_EQ(Physics2D::ProxyCount(), 0u);
    EXPECT_TRUE(FoundByEveryQuery({0, 0}, "a"));
    // The second call meets a world that is already empty.
    Physics2D::Reset();
    Physics2D::Reset();

    Engine::Shutdown();
    EXPECT_EQ(Physics2D::ProxyCount(), 0u);
    EXPECT_TRUE(FoundByNoQuery({0, 0}));
    // A new scene at frame 0 again, moved right after creation.
    BoxCollider2D* b = Box("b", {0, 0});
    ASSERT_TRUE(FoundByEveryQuery({0, 0}, "b"));
    // Frame numbers start over after the shutdown, so one remembered from the old scene could make
    // this move look already synced.
    b->transform()->SetPosition({2, 0, 0});
    Engine::Step();
    EXPECT_TRUE(FoundByEveryQuery({2, 0}, "b"));
    // One proxy: nothing is left of the first scene, and the move did not add a second.
    EXPECT_EQ(Physics2D::ProxyCount(), 1u);
}
