/*
 * Awake stocks a queue with idle clouds, and Start launches an endless coroutine that takes one
 * from the front, tweens it from startPosX to endPosX and waits a random delay. The tween's
 * completion returns the cloud to the back of the queue, so another is made only when no idle one
 * is left.
 */
#include "meta/CloudSpanwer.h"

#include "core/Log.h"
#include "core/Random.h"
#include "core/Transform.h"
#include "resources/Templates.h"
#include "tween/Tweens.h"

using namespace tn;

void CloudSpanwer::Awake() {
    for (int i = 0; i < INITIAL_CLOUD_COUNT; ++i)
        if (GameObject* cloud = MakeCloud()) cloudQueue.emplace_back(cloud);
}

void CloudSpanwer::Start() { StartRoutine(CoSpawn()); }

GameObject* CloudSpanwer::MakeCloud() {
    if (cloudPrefabs.empty()) return nullptr;
    const std::string& path = cloudPrefabs[static_cast<size_t>(Random::Range(0, static_cast<int>(cloudPrefabs.size())))];
    GameObject* cloud = Templates::Instantiate(path, transform());
    if (!cloud) return nullptr;
    cloud->SetActive(false);
    ++_made;
    return cloud;
}

Routine CloudSpanwer::CoSpawn() {
    if (cloudPrefabs.empty()) {
        Log::Warning("cloud spawner '{}' has no cloud templates", gameObject()->name);
        co_return;
    }
    for (;;) {
        const float delay = Random::Range(minSpawnDelay, maxSpawnDelay);
        GameObject* cloud = nullptr;
        while (!cloud && !cloudQueue.empty()) {
            cloud = cloudQueue.front().Get();
            cloudQueue.pop_front();
        }
        // Delays and passes overlap: with the default 2 s delay and 35 s pass, up to 18 clouds can
        // drift at once, so the pool grows beyond its first five.
        if (!cloud) cloud = MakeCloud();
        if (cloud) {
            cloud->transform()->SetLocalPosition({startPosX, Random::Range(minPosY, maxPosY), CLOUD_Z});
            cloud->SetActive(true);
            // The tween may finish after either object is gone, hence checked references.
            Ref<CloudSpanwer> self = this;
            Ref<GameObject> pass = cloud;
            Tweens::MoveLocalX(cloud->transform(), endPosX, Random::Range(minDuration, maxDuration))
                .OnComplete([self, pass] {
                    if (!self || !pass) return;
                    self->cloudQueue.push_back(pass);
                    pass->SetActive(false);
                });
        }
        co_await WaitForSeconds(delay);
    }
}
