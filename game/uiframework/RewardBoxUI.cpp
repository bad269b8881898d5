/*
 * Turns a closed box into a revealed coin amount. Init stores the cost and binds the open button,
 * and ResetUI builds the price label from that stored cost, so Init has to run first. A press only
 * runs the action handed to Init; Open is called separately, credits the coins at once and then
 * animates the swap from box to reward.
 */
#include "uiframework/RewardBoxUI.h"

#include "support/EffectManager.h"
#include "support/SoundManager.h"
#include "tween/Sequence.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

#include <fmt/format.h>

using namespace tn;

namespace {

// The tween holds a Ref and checks it at each step, so a group that disappears during the fade
// reads as 0 and is not written to.
Tween& FadeGroup(CanvasGroup* group, float to, float duration) {
    Ref<CanvasGroup> g = group;
    return Tweens::FloatValue(
        group, [g] { return g ? g->alpha() : 0.0f; },
        [g](float a) {
            if (CanvasGroup* c = g.Get()) c->SetAlpha(a);
        },
        to, duration);
}

} // namespace

void RewardBoxUI::Init(int cost, std::function<void()> onClickAction) {
    if (Transform* light = backLightTrm.Get()) {
        // The turn below loops forever, so without this a second Init would stack another one on
        // the same light.
        TweenManager::KillTarget(light);
        Tweens::RotateLocal(light, light->localEulerAngles().z - 360, kBackLightTurnSeconds)
            .SetEase(Ease::Linear)
            .SetLoops(-1);
    }
    _cost = cost;
    // A second Init replaces the action rather than adding to it.
    _onOpenPressed.Reset();
    if (Button* btn = openBoxBtn.Get(); btn && onClickAction) _onOpenPressed = btn->onClick.Subscribe(std::move(onClickAction));
}

void RewardBoxUI::ResetUI(bool hasEnoughMoney, bool free) {
    if (Button* btn = openBoxBtn.Get()) btn->interactable = free || hasEnoughMoney;
    if (Text* label = btnText.Get()) {
        std::string text = free ? freeLabel : priceLabel;
        // With a cost of 300, "<sprite=0>{0}" becomes "<sprite=0>300"; a label without the
        // placeholder is shown unchanged.
        if (const size_t at = text.find("{0}"); !free && at != std::string::npos) text.replace(at, 3, std::to_string(_cost));
        label->SetText(text);
    }
}

void RewardBoxUI::Open(int& collectedCoin, const std::function<int()>& GetCoinAmount, std::function<void()> callback) {
    const int amount = GetCoinAmount ? GetCoinAmount() : 0;
    _coinAmount = amount;
    if (Text* label = coinAmountText.Get()) label->SetText(fmt::format("x{0}", amount));
    isGranted = true;
    // Credited before the reveal starts, so the total doesn't depend on the animation finishing.
    collectedCoin += amount;
    SoundManager::PlaySound("Button");

    CanvasGroup* reward = rewardUI.Get();
    CanvasGroup* box = boxUI.Get();
    if (reward) {
        const Vector3 at = reward->transform()->position();
        EffectManager::Instance()->GetParticle("MetaBuildEffect", at);
    }
    // All parts start at 0 and overlap; the longest lasts 0.35 s, which sets when the callback
    // runs.
    Sequence& reveal = Sequence::Create();
    reveal.SetTarget(this);
    if (box) {
        reveal.Insert(0, FadeGroup(box, 0, 0.3f).SetEase(Ease::OutQuart));
        reveal.Insert(0, Tweens::Scale(box->transform(), 0.0f, 0.2f).SetEase(Ease::OutBack));
    }
    if (reward) {
        reveal.Insert(0, FadeGroup(reward, 1, 0.3f).SetEase(Ease::OutQuart));
        reveal.Insert(0, Tweens::Scale(reward->transform(), 1.0f, 0.35f).SetEase(Ease::OutBack));
    }
    reveal.OnComplete([callback = std::move(callback)] {
        if (callback) callback();
    });
}
