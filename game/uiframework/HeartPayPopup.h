#pragma once
// The life refill ("HeartPay"): all lives back for 400 coins or a rewarded ad. The very first
// refill ever is free and cannot be declined (no close button); the third refill ever is offered
// as 24 hours of unlimited lives instead. In the lobby the popup closes and the lives fly to the
// top bar; in the level scene they are granted at once.
#include "core/GameObject.h"
#include "core/Ref.h"
#include "routine/Routine.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "uiframework/PopupScreen.h"

#include <functional>

struct PackageData;
class UIManagerBase;

class HeartPayPopup : public PopupScreen {
public:
    static constexpr int kFillLifeCoins = 400;
    static constexpr const char* kFillLifeAdType = "FillLife";
    // "HeartPayCount" at which the refill is offered as a day of unlimited lives.
    static constexpr int kInfiniteLifeOfferCount = 2;

    tn::Ref<tn::Button> fillLifeBtn;      // refill for coins
    tn::Ref<tn::Button> freeFillLifeBtn;  // the free first refill
    tn::Ref<tn::Button> fillLife_AdsBtn;  // refill for a rewarded ad
    tn::Ref<tn::Text> infiniteLifeTimeText;
    tn::Ref<tn::Text> heartCoolTimeText;
    tn::Ref<tn::Text> heartCountText;
    tn::Ref<tn::GameObject> fingerObj;       // the pointing hint
    tn::Ref<tn::GameObject> fillLifeUI;      // the offer of all lives
    tn::Ref<tn::GameObject> infiniteLifeUI;  // the offer of a day of unlimited lives
    // Under the coin refill while the player has too few coins: how many are missing. The button
    // stays pressable (it opens the shop).
    tn::Ref<tn::Text> shortfallText;

private:
    tn::Ref<UIManagerBase> _uiManager;

public:
    bool isInfiniteLifePopup = false;  // this opening offers unlimited lives
    // Runs once after a refill; set by the opener, cleared whenever the popup closes.
    std::function<void()> OnFilledLife;

    void Init() override {}
    UIManagerBase* Manager();

protected:
    void Awake() override;
    void OnPopup() override;
    void OnClose() override;

private:
    const tn::WaitForSeconds ws{1};

    tn::Routine CoUpdateHeartUI();
    // The lives are full: the labels say so and the clock is held at a whole refill period.
    bool IsFullHeart();
    void UpdateHeartUI();
    void OnClickCoin();
    void OnClickFree();
    void OnClickAds();
    void OnAdWatched();
    // All lives, or a day of unlimited lives on the unlimited offer.
    PackageData RefillPackage() const;
    void CheckSceneAndRewardHeart(const PackageData& package);
    static void CountRefill();
};
