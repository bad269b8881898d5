// The lobby's drifting clouds are recycled, and a new one is made only when none is idle.
#include "game/meta/MetaFixture.h"

#include "meta/CloudSpanwer.h"
#include "resources/Templates.h"

using namespace tn;

namespace metatest {

using CloudSpanwerTest = MetaTest;

TEST_F(CloudSpanwerTest, CloudsAreQueuedAgainAfterTheirPassAndNeverRunOut) {
    Templates::Register("Test/Cloud", [](Transform* parent) { return GameObject::Create("Cloud", parent); });
    // As a scene builds it: the fields are set before the creation step.
    GameObject* go = GameObject::Create("Clouds");
    CloudSpanwer* spawner = nullptr;
    {
        BuildScope scope;
        spawner = go->AddComponent<CloudSpanwer>();
        spawner->cloudPrefabs = {"Test/Cloud"};
        spawner->minSpawnDelay = spawner->maxSpawnDelay = 0.5f;
        spawner->minDuration = spawner->maxDuration = 1.0f;
        spawner->startPosX = -5;
        spawner->endPosX = 5;
    }
    EXPECT_EQ(spawner->MadeCount(), CloudSpanwer::INITIAL_CLOUD_COUNT);
    EXPECT_EQ(spawner->cloudQueue.size(), 5u);
    Engine::RunFrames(60 * 10);
    // A pass lasts 1 s and a cloud leaves every 0.5 s: never more than three aloft, all recycled.
    EXPECT_EQ(spawner->MadeCount(), 5);
    int aloft = 0;
    for (Transform* child : go->transform()->children()) aloft += child->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_LE(aloft, 3);
    EXPECT_GE(aloft, 1);

    // With the queue empty a new cloud is made.
    spawner->cloudQueue.clear();
    Engine::RunFrames(60);
    EXPECT_GT(spawner->MadeCount(), 5);
}

} // namespace metatest
