/*
 * Checks how scenes replace one another and which singletons live through the change. Two small
 * registered scenes are loaded at once, at the next frame or asynchronously, and the tests then
 * look for the objects their builders made. Deferred and asynchronous loads need frames to run
 * before they show, whereas LoadSceneNow takes effect on return. A persistent singleton stays
 * across loads, and a plain one goes with its scene.
 */
#include "engine/EngineFixture.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/Singleton.h"

using namespace tn;

namespace {

struct AudioBoss : Singleton<AudioBoss> {
    int awakeCount = 0;
    void Awake() override {
        // A duplicate gets false here and leaves before the count goes up, so awakeCount stays 1
        // on the instance that was accepted.
        if (!RegisterPersistent()) return;
        ++awakeCount;
    }
};

struct LevelBoss : Singleton<LevelBoss> {};

int g_titleBuilt = 0;

void RegisterScenes() {
    SceneManager::Register("Title", [](Scene&) {
        ++g_titleBuilt;
        // Every build of the title makes another AudioBoss, which is how the duplicate case arises
        // on the second visit.
        GameObject::Create("AudioBoss")->AddComponent<AudioBoss>();
        GameObject::Create("titleThing");
    });
    SceneManager::Register("Lobby", [](Scene&) { GameObject::Create("lobbyThing"); });
}

class Scenes : public EngineTest {
protected:
    void SetUp() override {
        g_titleBuilt = 0;
        RegisterScenes();
    }
};

} // namespace

TEST_F(Scenes, LoadIsDeferredToTheFrameAndReplacesTheScene) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Title"));
    Ref<GameObject> thing(GameObject::Find("titleThing"));
    ASSERT_TRUE(thing);
    // Only a request: the active scene keeps its name until the step below carries it out.
    SceneManager::LoadScene("Lobby");
    EXPECT_EQ(SceneManager::activeSceneName(), "Title");
    Engine::Step();
    EXPECT_EQ(SceneManager::activeSceneName(), "Lobby");
    EXPECT_FALSE(thing);
    EXPECT_NE(GameObject::Find("lobbyThing"), nullptr);
}

TEST_F(Scenes, PersistentManagerSurvivesAndItsDuplicateRemovesItself) {
    SceneManager::LoadSceneNow("Title");
    AudioBoss* first = AudioBoss::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->awakeCount, 1);
    SceneManager::LoadSceneNow("Lobby");
    EXPECT_EQ(AudioBoss::Instance(), first);
    // Back to the title: its builder makes a second AudioBoss, which must go.
    SceneManager::LoadSceneNow("Title");
    // The duplicate leaves during this frame, so the instances are counted after it, not straight
    // after the load.
    Engine::Step();
    EXPECT_EQ(AudioBoss::Instance(), first);
    EXPECT_EQ(FindObjectsOfType<AudioBoss>(true).size(), 1u);
    // Registration moved the object out of the title scene, which is why loading the lobby did not
    // take it.
    EXPECT_EQ(first->gameObject()->scene(), &SceneManager::persistentScene());
}

TEST_F(Scenes, InstanceFindsOrCreatesAnObjectNamedAfterTheType) {
    LevelBoss* created = LevelBoss::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->gameObject()->name, "LevelBoss");
    EXPECT_EQ(LevelBoss::Instance(), created);
    // Scene-bound singletons go with their scene.
    SceneManager::LoadSceneNow("Lobby");
    Engine::Step();
    // The first instance went with its scene, so this call creates another. Exactly one is left,
    // including inactive ones.
    LevelBoss* again = LevelBoss::Instance();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(FindObjectsOfType<LevelBoss>(true).size(), 1u);
}

TEST_F(Scenes, AsyncLoadWaitsForActivationAndCompletesOnTheMainLoop) {
    SceneManager::LoadSceneNow("Title");
    auto op = SceneManager::LoadSceneAsync("Lobby");
    // Set before any frame runs, otherwise the load could complete before the hold applies.
    op->allowSceneActivation = false;
    int completed = 0;
    op->completed += [&](AsyncOperation*) { ++completed; };
    Engine::RunFrames(10);
    // Ten frames are plenty to load, but progress stops at 0.9 and the old scene stays active
    // until activation is allowed.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::activeSceneName(), "Title");
    op->allowSceneActivation = true;
    Engine::Step();
    EXPECT_TRUE(op->isDone());
    // The callback fires once, in the same step that marks the operation done and switches the
    // scene.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Lobby");
}

TEST_F(Scenes, UnknownSceneIsRefused) {
    EXPECT_FALSE(SceneManager::LoadSceneNow("Nowhere"));
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    Engine::RunFrames(3);
    // An unknown name still yields an operation object to query, but it does not complete over
    // these three frames.
    EXPECT_FALSE(op->isDone());
}
