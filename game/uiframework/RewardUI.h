#pragma once
// One reward item of a popup: its icon and amount, optionally with a turning back light or a
// twinkle, popping in with a sound.
#include "common/eRewardType.h"
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "ui/Image.h"
#include "ui/Text.h"

class RewardUI : public tn::Component {
public:
    tn::Ref<tn::Text> rewardAmountText;
    tn::Ref<tn::Image> rewardImg;
    tn::Ref<tn::GameObject> twinkleEffect;  // optional
    tn::Ref<tn::GameObject> backLight;      // optional
    tn::Ref<tn::Transform> scaleContainer;

    // The light shows when `bLightOn`, the twinkle otherwise. A locked item keeps the image it has.
    void Set(bool bLightOn, eRewardType rewardType, int amount, bool bPlayScaleTween, bool isItemTypeLocked);

    static constexpr float kScaleInDuration = 0.4f;
    static constexpr float kBackLightTurnSeconds = 6;  // one full turn
};
