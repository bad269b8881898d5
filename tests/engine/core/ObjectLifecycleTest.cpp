/*
 * Pins down when components receive their lifecycle calls and when destroyed objects really
 * disappear. A logging component appends each callback to one global list, and the tests compare
 * that list, or its last entry, after creating, activating, reparenting or destroying objects and
 * stepping frames. Creation wakes a component at once unless a BuildScope or an inactive parent
 * holds it back; destruction waits for a frame step. The fixture clears the list before each test,
 * as it is shared by them all.
 */
#include "engine/EngineFixture.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/World.h"

#include <string>
#include <vector>

using namespace tn;

namespace {

// Global so that component callbacks can reach it without a pointer to the running test.
std::vector<std::string> g_lifecycleLog;

struct Logger : Component {
    // The name is read when a callback runs, so "?.Awake" in the log means Awake came before the
    // test set the name.
    std::string tagName = "?";
    void Awake() override { g_lifecycleLog.push_back(tagName + ".Awake"); }
    void OnEnable() override { g_lifecycleLog.push_back(tagName + ".OnEnable"); }
    void Start() override { g_lifecycleLog.push_back(tagName + ".Start"); }
    void Update() override { g_lifecycleLog.push_back(tagName + ".Update"); }
    void OnDisable() override { g_lifecycleLog.push_back(tagName + ".OnDisable"); }
    void OnDestroy() override { g_lifecycleLog.push_back(tagName + ".OnDestroy"); }
};

struct Spawner : Component {
    // Limits the spawning to one object, however many frames run.
    bool spawned = false;
    void Update() override {
        if (spawned) return;
        spawned = true;
        // Holds Awake back until the scope closes at the end of this function, so the name set
        // below is already in the first log entry.
        BuildScope scope;
        auto* l = GameObject::Create("late")->AddComponent<Logger>();
        l->tagName = "late";
    }
};

class Lifecycle : public EngineTest {
protected:
    void SetUp() override { g_lifecycleLog.clear(); }
};

} // namespace

TEST_F(Lifecycle, AwakeAndEnableAtCreationStartBeforeFirstUpdate) {
    auto* go = GameObject::Create("a");
    auto* l = go->AddComponent<Logger>();
    (void)l;
    EXPECT_EQ(g_lifecycleLog, (std::vector<std::string>{"?.Awake", "?.OnEnable"}));
    // Two steps show that Start runs once, ahead of the first Update, while Update repeats.
    Engine::Step();
    Engine::Step();
    EXPECT_EQ(g_lifecycleLog, (std::vector<std::string>{"?.Awake", "?.OnEnable", "?.Start", "?.Update", "?.Update"}));
}

TEST_F(Lifecycle, BuildScopeDelaysAwakeUntilFieldsAreSet) {
    {
        BuildScope scope;
        auto* l = GameObject::Create("a")->AddComponent<Logger>();
        l->tagName = "built";  // a builder sets fields after AddComponent
        EXPECT_TRUE(g_lifecycleLog.empty());
    }
    // Leaving the scope is what runs both callbacks; no frame has been stepped.
    EXPECT_EQ(g_lifecycleLog, (std::vector<std::string>{"built.Awake", "built.OnEnable"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject::Create("s")->AddComponent<Spawner>();
    Engine::Step();
    // The new component wakes within the frame that made it, yet gets neither Start nor Update
    // until the next step.
    EXPECT_EQ(g_lifecycleLog, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    Engine::Step();
    EXPECT_EQ(g_lifecycleLog.back(), "late.Update");
}

TEST_F(Lifecycle, InactiveObjectsWakeOnFirstActivationAndHearEnableDisable) {
    auto* parent = GameObject::Create("p");
    // With the parent off beforehand, the child's Awake waits, so its name can be set without a
    // BuildScope.
    parent->SetActive(false);
    auto* l = GameObject::Create("c", parent->transform())->AddComponent<Logger>();
    l->tagName = "c";
    EXPECT_TRUE(g_lifecycleLog.empty());
    EXPECT_FALSE(l->gameObject()->activeInHierarchy());
    EXPECT_TRUE(l->gameObject()->activeSelf());
    Engine::Step();
    EXPECT_TRUE(g_lifecycleLog.empty());  // no Update while inactive
    parent->SetActive(true);
    EXPECT_EQ(g_lifecycleLog, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(g_lifecycleLog.back(), "c.OnDisable");
    // Switched off while its object is already inactive, so no second OnDisable is logged, and the
    // last entry is still the one from the parent's deactivation.
    l->SetEnabled(false);
    parent->SetActive(true);
    EXPECT_EQ(g_lifecycleLog.back(), "c.OnDisable");  // a disabled component is not enabled by its object
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDeactivates) {
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    auto* l = GameObject::Create("c")->AddComponent<Logger>();
    l->tagName = "c";
    // The child was awake and enabled until now, so moving it under an inactive parent has to send
    // OnDisable even though its own active flag was never touched.
    l->transform()->SetParent(off->transform());
    EXPECT_FALSE(l->gameObject()->activeInHierarchy());
    EXPECT_EQ(g_lifecycleLog.back(), "c.OnDisable");
}

using Destruction = Lifecycle;

TEST_F(Destruction, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto* go = GameObject::Create("a");
    auto* l = go->AddComponent<Logger>();
    Ref<GameObject> ref(go);
    // A handle to the component as well, to show that it ends together with its object.
    Ref<Logger> cref(l);
    Object::Destroy(go);
    EXPECT_TRUE(ref);  // still there for the rest of this frame
    EXPECT_TRUE(go->IsDestroying());
    Engine::Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(g_lifecycleLog.back(), "?.OnDestroy");
}

TEST_F(Destruction, ChildrenGoWithTheirParentAndRefsDoNotAliasNewObjects) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent->transform());
    Ref<GameObject> childRef(child);
    Object::Destroy(parent);
    Engine::Step();
    EXPECT_FALSE(childRef);
    // The freed slot is reused with a new generation: the old handle stays null.
    auto* fresh = GameObject::Create("fresh");
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(Ref<GameObject>(fresh));
}

TEST_F(Destruction, DestroyingAComponentLeavesItsObject) {
    auto* go = GameObject::Create("a");
    auto* l = go->AddComponent<Logger>();
    Object::Destroy(l);
    Engine::Step();
    // Only the component is gone after the step; the object still answers and keeps its transform.
    EXPECT_EQ(go->GetComponent<Logger>(), nullptr);
    EXPECT_NE(go->transform(), nullptr);
    EXPECT_EQ(g_lifecycleLog.back(), "?.OnDestroy");
}

TEST_F(Destruction, DelayedDestroyWaitsGameTime) {
    auto* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    Object::Destroy(go, 0.5f);
    // At 60 frames a second, 0.5 s is 30 frames: 29 frames make about 0.483 s, so the object is
    // still there, and the next step completes the delay.
    Engine::RunFrames(29);
    EXPECT_TRUE(ref);
    Engine::Step();
    EXPECT_FALSE(ref);
}

TEST_F(Destruction, FindSkipsInactiveAndDestroyed) {
    auto* a = GameObject::Create("a");
    a->AddComponent<Logger>();
    auto* b = GameObject::Create("b");
    auto* lb = b->AddComponent<Logger>();
    a->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Logger>(), lb);
    // Passing true includes inactive objects, so both loggers are counted.
    EXPECT_EQ(FindObjectsOfType<Logger>(true).size(), 2u);
    Object::Destroy(b);
    // No frame has been stepped, so b still exists but is marked for destruction, and a is
    // inactive. Neither counts as a match.
    EXPECT_EQ(FindObjectOfType<Logger>(), nullptr);
}
