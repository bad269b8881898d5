#pragma once
// Clouds drifting across the lobby's sky: a few idle clouds made at creation and sent across one at a
// time, each queued again when its pass ends, so no cloud is made or destroyed per pass.
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"

#include <deque>
#include <string>
#include <vector>

class CloudSpanwer : public tn::Component {
public:
    static constexpr int INITIAL_CLOUD_COUNT = 5;
    static constexpr float CLOUD_Z = 8;

    std::vector<std::string> cloudPrefabs;  // cloud template paths
    float minSpawnDelay = 2;
    float maxSpawnDelay = 6;
    float minDuration = 20;
    float maxDuration = 35;
    float startPosX = -7;
    float endPosX = 7;
    float minPosY = 4;
    float maxPosY = 8;
    std::deque<tn::Ref<tn::GameObject>> cloudQueue;  // idle clouds

    // Clouds made so far (idle or drifting).
    int MadeCount() const { return _made; }

protected:
    void Awake() override;
    void Start() override;

private:
    tn::Routine CoSpawn();
    tn::GameObject* MakeCloud();
    int _made = 0;
};
