/*
 * Dresses one reward item from a single Set call, which may be repeated on the same item. Running
 * tweens are stopped and their start pose restored before new ones begin, so repeated calls do not
 * pile up.
 */
#include "uiframework/RewardUI.h"

#include "render/Sprite.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

#include <string>

using namespace tn;

void RewardUI::Set(bool bLightOn, eRewardType rewardType, int amount, bool bPlayScaleTween, bool isItemTypeLocked) {
    // The sound belongs to the end of this pop; a caller that passes false gets neither, and the
    // container keeps its scale.
    if (bPlayScaleTween) {
        if (Transform* container = scaleContainer.Get()) {
            TweenManager::KillTarget(container);
            container->SetLocalScale({0, 0, 0});
            Tweens::Scale(container, 1.0f, kScaleInDuration).OnComplete([] { SoundManager::PlaySound("Reward"); });
        }
    }
    if (GameObject* twinkle = twinkleEffect.Get()) twinkle->SetActive(!bLightOn);
    if (GameObject* light = backLight.Get()) {
        light->SetActive(bLightOn);
        // One endless turn at constant speed; a second Set does not stack a second one.
        Transform* t = light->transform();
        TweenManager::KillTarget(t);
        // Starting from zero makes -360 exactly one turn, and leaves the light straight when it is
        // switched off.
        t->SetLocalEulerAngles({0, 0, 0});
        if (bLightOn) Tweens::RotateLocal(t, -360, kBackLightTurnSeconds).SetEase(Ease::Linear).SetLoops(-1);
    }
    Util::SetAmountText(rewardType, amount, rewardAmountText.Get());
    if (!isItemTypeLocked) {
        if (Image* img = rewardImg.Get()) img->sprite = Sprite::Load("ItemIcons/" + std::string(EnumName(rewardType)));
    }
}
