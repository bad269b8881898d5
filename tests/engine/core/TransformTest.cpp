/*
 * Checks the transform tree: world placement computed through parents, sibling order, lookup by
 * path, and rectangle layout from anchors. Most tests build a small hierarchy, change one node and
 * read the result back from another, which exercises cached world values as well as the
 * arithmetic. The last test removes nodes in many orders, for children and for scene roots, and
 * compares the engine's order with a plain vector kept alongside.
 */
#include "engine/EngineFixture.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneManager.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace tn;

namespace {
// Compares within 0.0001 per axis, since rotation leaves small rounding errors.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
} // namespace

using TransformTest = EngineTest;

TEST_F(TransformTest, WorldFollowsParentTranslationRotationAndScale) {
    auto* p = GameObject::Create("p")->transform();
    auto* c = GameObject::Create("c", p)->transform();
    p->SetLocalPosition({10, 0, 1});
    p->SetLocalEulerAngles({0, 0, 90});
    p->SetLocalScale({2, 2, 1});
    c->SetLocalPosition({1, 0, 2});
    // Scale, then rotation, then translation: (1, 0, 2) scaled by (2, 2, 1) is (2, 0, 2), turned
    // 90 degrees about z is (0, 2, 2), and moved by (10, 0, 1) is (10, 2, 3).
    ExpectNear(c->position(), {10, 2, 3});
    EXPECT_NEAR(c->eulerAngles().z, 90, 1e-4f);
    ExpectNear(c->lossyScale(), {2, 2, 1});
    ExpectNear(p->InverseTransformPoint(c->position()), {1, 0, 2});
    // Moving the parent later moves the cached child too.
    p->SetLocalPosition({0, 0, 0});
    ExpectNear(c->position(), {0, 2, 2});
}

TEST_F(TransformTest, SetParentKeepsOrResetsWorldPlacement) {
    auto* p = GameObject::Create("p")->transform();
    p->SetLocalPosition({5, 5, 0});
    p->SetLocalScale({2, 2, 1});
    auto* keep = GameObject::Create("keep")->transform();
    keep->SetPosition({1, 1, 0});
    keep->SetParent(p, true);
    ExpectNear(keep->position(), {1, 1, 0});
    // Keeping the world position means solving for the local one: (1 - 5) / 2 = -2 on both axes.
    // The local scale must halve too, so that the world scale stays 1.
    ExpectNear(keep->localPosition(), {-2, -2, 0});
    ExpectNear(keep->lossyScale(), {1, 1, 1});

    auto* reset = GameObject::Create("reset")->transform();
    reset->SetLocalPosition({1, 1, 0});
    reset->SetParent(p, false);
    ExpectNear(reset->localPosition(), {1, 1, 0});
    // Without keeping the world position the local values stay and the parent applies: 5 + 2 * 1 =
    // 7.
    ExpectNear(reset->position(), {7, 7, 0});
}

TEST_F(TransformTest, SiblingOrderAndFind) {
    auto* p = GameObject::Create("p")->transform();
    auto* a = GameObject::Create("a", p)->transform();
    auto* b = GameObject::Create("b", p)->transform();
    auto* c = GameObject::Create("c", p)->transform();
    // The order goes from a, b, c to c, a, b here, then c, b, a once a is moved last, and b, c, a
    // after b takes index 0.
    c->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), c);
    EXPECT_EQ(b->GetSiblingIndex(), 2);
    a->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(2), a);
    b->SetSiblingIndex(0);
    EXPECT_EQ(p->GetChild(0), b);
    GameObject::Create("leaf", a);
    EXPECT_EQ(p->Find("a/leaf")->gameObject()->name, "leaf");
    EXPECT_EQ(p->Find("a/none"), nullptr);
    EXPECT_EQ(GameObject::Find("p/a/leaf")->name, "leaf");
    // Roots have a sibling order in their scene.
    auto* r2 = GameObject::Create("r2")->transform();
    r2->SetAsFirstSibling();
    EXPECT_EQ(SceneManager::GetActiveScene()->GetRootGameObjects().front(), r2->gameObject());
}

TEST_F(TransformTest, ParentingIntoOwnDescendantIsRefused) {
    auto* p = GameObject::Create("p")->transform();
    auto* c = GameObject::Create("c", p)->transform();
    // The call leaves the tree as it was; accepting it would make p and c each other's ancestor,
    // and a walk up the parents would never end.
    p->SetParent(c);
    EXPECT_EQ(p->parent(), nullptr);
    EXPECT_EQ(c->parent(), p);
}

TEST_F(TransformTest, WorldVersionChangesWhenAnAncestorMoves) {
    auto* p = GameObject::Create("p")->transform();
    auto* c = GameObject::Create("c", p)->transform();
    (void)c->position();
    // Taken after the position was read, so the world values are up to date and a later change
    // comes from the parent's move.
    uint64_t v = c->worldVersion();
    p->SetLocalPosition({1, 0, 0});
    EXPECT_NE(c->worldVersion(), v);
}

TEST_F(TransformTest, RectTransformLaysOutByAnchorsAndPivot) {
    auto* root = GameObject::CreateUI("root")->rectTransform();
    root->SetRootSize({1000, 2000});
    root->SetPivot({0, 0});
    auto* child = GameObject::CreateUI("child", root)->rectTransform();
    child->SetAnchors({1, 1}, {1, 1});  // top-right corner
    child->SetPivot({1, 1});
    child->SetSizeDelta({100, 50});
    child->SetAnchoredPosition({-10, -20});
    // Both anchors sit at the root's corner (1000, 2000), and the pivot is the child's own
    // top-right corner. The offset puts that corner at (990, 1980), and with equal anchors the
    // width is just the size delta, 100.
    Rect r = child->worldRect();
    EXPECT_NEAR(r.xMax(), 990, 1e-3f);
    EXPECT_NEAR(r.yMax(), 1980, 1e-3f);
    EXPECT_NEAR(r.width, 100, 1e-3f);
    auto* stretch = GameObject::CreateUI("s", root)->rectTransform();
    // The arguments are insets for left, bottom, right and top: the right edge is 1000 - 30 = 970
    // and the top edge 2000 - 40 = 1960.
    stretch->Stretch(10, 20, 30, 40);
    Rect s = stretch->worldRect();
    EXPECT_NEAR(s.xMin(), 10, 1e-3f);
    EXPECT_NEAR(s.yMin(), 20, 1e-3f);
    EXPECT_NEAR(s.xMax(), 970, 1e-3f);
    EXPECT_NEAR(s.yMax(), 1960, 1e-3f);
    // Resizing the parent moves the anchored child.
    root->SetRootSize({500, 1000});
    // The anchor corner moves to x = 500 and the offset of -10 stays, giving 490.
    EXPECT_NEAR(child->worldRect().xMax(), 490, 1e-3f);
    // Setting a world position moves the anchored position.
    child->SetPosition({100, 100, 0});
    EXPECT_NEAR(child->position().x, 100, 1e-3f);
    EXPECT_NEAR(child->position().y, 100, 1e-3f);
}

// Children and scene roots leave their lists in constant time and the gaps close later: whatever
// leaves, in whatever order, the rest keep their sibling order and indices, for children and roots.
TEST_F(TransformTest, SiblingOrderSurvivesRemovalsInAnyOrder) {
    // The numbers in leave index the original six nodes, not their positions after earlier
    // removals. Each case takes out three, so three remain.
    struct Case { const char* name; std::vector<int> leave; bool reparent; };
    const Case cases[] = {
        {"front to back", {0, 1, 2}, false},
        {"back to front", {5, 4, 3}, false},
        {"every other", {1, 3, 5}, false},
        {"middle, then the new last", {2, 5, 4}, false},
        {"moved to another parent instead", {0, 2, 4}, true},
    };
    for (bool roots : {false, true}) {
      // Reading an index between removals closes the gaps one at a time; without it three gaps
      // pile up before the first read. Both paths must give the same order.
      for (bool readBetween : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (roots ? " (roots)" : " (children)") +
                         (readBetween ? ", read between removals" : ", gaps left open"));
            // A null parent makes the nodes scene roots, so the same steps cover both kinds of
            // list.
            Transform* p = roots ? nullptr : GameObject::Create("p")->transform();
            // Created before the six nodes and always a root, so with roots it holds index 0 and
            // the nodes start at 1. The index check subtracts that 1, and the list helper leaves
            // this object out.
            Transform* elsewhere = GameObject::Create("elsewhere")->transform();
            std::vector<Transform*> all;
            for (int i = 0; i < 6; ++i) all.push_back(GameObject::Create("n" + std::to_string(i), p)->transform());
            auto list = [&] {
                std::vector<Transform*> out;
                if (p) return p->children();
                for (GameObject* go : SceneManager::GetActiveScene()->GetRootGameObjects()) {
                    if (go != elsewhere->gameObject()) out.push_back(go->transform());
                }
                return out;
            };
            std::vector<Transform*> expected = all;
            for (int i : c.leave) {
                // Immediate destruction, since no frame is stepped here and a deferred one would
                // leave the node in the list.
                if (c.reparent) all[i]->SetParent(elsewhere, false);
                else Object::DestroyImmediate(all[i]->gameObject());
                std::erase(expected, all[i]);
                if (!readBetween) continue;  // reading the list closes the gaps
                for (size_t k = 0; k < expected.size(); ++k)
                    EXPECT_EQ(expected[k]->GetSiblingIndex() - (roots ? 1 : 0), static_cast<int>(k));
            }
            if (p) {
                EXPECT_EQ(p->childCount(), 3) << "counted without closing the gaps";
            }
            EXPECT_EQ(list(), expected);
            if (p) {
                EXPECT_EQ(p->childCount(), 3);
                for (int k = 0; k < 3; ++k) EXPECT_EQ(p->GetChild(k), expected[static_cast<size_t>(k)]);
            }
            // Reordering and adding after removals.
            expected.back()->SetAsFirstSibling();
            // Mirrors the move in the expected list by bringing the last element to the front:
            // nodes 3, 4, 5 become 5, 3, 4.
            std::rotate(expected.begin(), expected.end() - 1, expected.end());
            Transform* added = GameObject::Create("added", p)->transform();
            expected.push_back(added);
            EXPECT_EQ(list(), expected);
            if (roots) {
                // Three nodes left, the added one and the elsewhere object make five. Nodes that
                // were reparented sit under elsewhere and are not roots.
                EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 5);
            }
            // Empties the world between cases, so the next elsewhere object is again the first
            // root and the index offset holds.
            Engine::Shutdown();
        }
      }
    }
}
