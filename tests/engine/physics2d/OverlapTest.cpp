#include "engine/physics2d/PhysicsFixture.h"

#include "core/Transform.h"
#include "physics2d/LayerMask.h"
#include "physics2d/PhysicsLayers.h"

using namespace tn;
using Strings = std::vector<std::string>;

using OverlapTest = PhysicsTest;

TEST_F(OverlapTest, ExactShapesDecideNotFattenedBounds) {
    // Query: the unit box at the origin (x and y -0.5..0.5).
    struct Case {
        const char* what;
        Vector2 at;
        bool found;
    };
    const Case cases[] = {
        {"gap of 0.05 (inside Box2D's fat bounds)", {1.05f, 0}, false},
        {"diagonal gap of 0.05", {1.05f, 1.05f}, false},
        {"edge touching", {1.0f, 0}, false},
        {"corner touching", {1.0f, -1.0f}, false},
        {"overlap of 0.01", {0.99f, 0}, true},
        {"corner overlap of 0.01", {-0.99f, 0.99f}, true},
        {"coincident", {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxCollider2D* box = Box("box", c.at);
        auto found = Physics2D::OverlapBoxAll({0, 0}, {1, 1}, 0);
        EXPECT_EQ(found.size(), c.found ? 1u : 0u);
        Object::DestroyImmediate(box->gameObject());
    }
}

TEST_F(OverlapTest, TileSizedQueryOnAGridFindsOnlyItsTileInCreationOrder) {
    // A 5x5 grid of unit tiles edge to edge, created in a scrambled order, plus a second tile stacked on
    // the centre one.
    std::vector<std::string> created;
    for (int k = 0; k < 25; ++k) {
        int i = (k * 7) % 25;  // 7 is coprime with 25: every cell once
        int x = i % 5 - 2, y = i / 5 - 2;
        std::string name = std::to_string(x) + "," + std::to_string(y);
        Box(name, {static_cast<float>(x), static_cast<float>(y), 0});
        created.push_back(name);
    }
    Box("stacked", {0, 0, -1});
    EXPECT_EQ(Names(Physics2D::OverlapBoxAll({0, 0}, {1, 1}, 0)), (Strings{"0,0", "stacked"}));

    // Two tiles wide: the four cells around a grid corner, in creation order.
    auto four = Names(Physics2D::OverlapBoxAll({1.5f, 1.5f}, {2, 2}, 0));
    Strings expected;
    for (const std::string& n : created)
        if (n == "1,1" || n == "2,1" || n == "1,2" || n == "2,2") expected.push_back(n);
    EXPECT_EQ(four, expected);
}

TEST_F(OverlapTest, RotatedQueryAndRotatedColliders) {
    // Turned 45 degrees, the unit query is a diamond reaching 0.707 on the axes and 0.354 on diagonals.
    Box("onAxis", {1.1f, 0});         // x from 0.6: only the diamond reaches it
    Box("onDiagonal", {0.95f, 0.95f});  // corner at 0.45,0.45: only the square reaches it
    EXPECT_EQ(Names(Physics2D::OverlapBoxAll({0, 0}, {1, 1}, 0)), (Strings{"onDiagonal"}));
    EXPECT_EQ(Names(Physics2D::OverlapBoxAll({0, 0}, {1, 1}, 45)), (Strings{"onAxis"}));
    EXPECT_EQ(Names(Physics2D::OverlapBoxAll({0, 0}, {1, 1}, -315)), (Strings{"onAxis"}));

    // The same from the collider's side: a turned tile at the origin, axis-aligned queries around it.
    Engine::Shutdown();
    BoxCollider2D* turned = Box("turned", {0, 0});
    turned->transform()->SetLocalEulerAngles({0, 0, 45});
    Engine::Step();
    EXPECT_EQ(Physics2D::OverlapBoxAll({1.1f, 0}, {1, 1}, 0).size(), 1u);
    EXPECT_TRUE(Physics2D::OverlapBoxAll({0.95f, 0.95f}, {1, 1}, 0).empty());
}

TEST_F(OverlapTest, SizeAndOffsetSettersApplyAtOnce) {
    BoxCollider2D* box = Box("box", {0, 0});
    auto at = [](Vector2 p) { return Physics2D::OverlapPointAll(p).size(); };
    EXPECT_EQ(at({0, 0}), 1u);
    box->SetOffset({3, 0});
    EXPECT_EQ(at({0, 0}), 0u);
    EXPECT_EQ(at({3.4f, 0}), 1u);
    box->SetSize({1, 4});
    EXPECT_EQ(at({3, 1.9f}), 1u);
    // Offset and size are in the transform's space: its scale scales both.
    box->transform()->SetLocalScale({2, 2, 1});
    Engine::Step();
    EXPECT_EQ(at({6, 3.9f}), 1u);
    EXPECT_EQ(at({3, 0}), 0u);
}

TEST_F(OverlapTest, LayerMasksSelectColliders) {
    const int tile = PhysicsLayers::NameToLayer("Tile");
    ASSERT_GT(tile, PhysicsLayers::kDefault);
    EXPECT_EQ(PhysicsLayers::NameToLayer("Tile"), tile);
    EXPECT_EQ(PhysicsLayers::NameToLayer("Default"), 0);
    EXPECT_EQ(PhysicsLayers::LayerToName(tile), "Tile");
    EXPECT_EQ(PhysicsLayers::NameToLayer(""), -1);

    // A layer above 15 checks that masks are not squeezed into Box2D's 16 category bits.
    int high = -1;
    for (int i = 0; i < 20 && high < 16; ++i) high = PhysicsLayers::NameToLayer("MaskTest" + std::to_string(i));
    ASSERT_GE(high, 16);

    Box("plain", {0, 0});
    BoxCollider2D* t = Box("tile", {0, 0});
    t->gameObject()->layer = tile;
    BoxCollider2D* h = Box("high", {0, 0});
    h->gameObject()->layer = high;  // set after the collider was enabled

    const uint32_t tileMask = LayerMask::GetMask({"Tile"});
    EXPECT_EQ(tileMask, 1u << tile);
    struct Case {
        const char* what;
        uint32_t mask;
        Strings expected;
    };
    const Case cases[] = {
        {"everything", LayerMask::kEverything, {"plain", "tile", "high"}},
        {"Tile", tileMask, {"tile"}},
        {"Default", LayerMask::GetMask({"Default"}), {"plain"}},
        {"Tile and Default", LayerMask::GetMask({"Tile", "Default"}), {"plain", "tile"}},
        {"high layer", LayerMask::FromLayer(high), {"high"}},
        {"nothing", LayerMask::kNothing, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Names(Physics2D::OverlapBoxAll({0, 0}, {1, 1}, 0, c.mask)), c.expected);
        EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0}, c.mask)), c.expected);
        EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {0, 0}, 0, c.mask)), c.expected);
        EXPECT_EQ(Physics2D::RaycastAll({-3, 0}, {1, 0}, Physics2D::kInfinity, c.mask).size(), c.expected.size());
    }
}
