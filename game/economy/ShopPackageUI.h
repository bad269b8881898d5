#pragma once
// The view of one shop package: its reward lines, its price on the pay button and the "X2" badge
// while purchases pay double. Paying grants the package at once: it is queued on the scene's UI
// manager, the view's InActivateShopUI runs (the owner flies or shows the rewards), and the
// manager's OnPurchase event fires.
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "common/PackageData.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "uiframework/RewardUI.h"

#include <functional>
#include <memory>
#include <vector>

class UIManagerBase;

class ShopPackageUI : public tn::Component {
public:
    static constexpr int kAdRewardsPerDay = 3;  // the ad coin offer pays three times a day

    // --- Fields, in their declared order ---
private:
    tn::Ref<UIManagerBase> _uiManager;

public:
    bool isAdsProduct = false;  // paid for by a rewarded ad instead of a purchase (template setting)
    tn::Ref<tn::Button> payBtn;
    tn::Ref<tn::Text> priceText;
    tn::Ref<tn::GameObject> doubleCollectingUI;  // the "X2" badge
    tn::Ref<tn::Text> doubleCollectingText;
    tn::Ref<tn::Text> normalAmountText;          // optional: the undoubled amount
    std::vector<tn::Ref<RewardUI>> rewardUIs;    // one per reward line

private:
    std::shared_ptr<PackageData> _packageData;

public:
    bool isLockedItemType = false;     // passed to the reward views (template setting)
    bool isInActiveWhenFolded = true;  // the view belongs to the folded-away part (template setting)
    std::function<void()> InActivateShopUI;  // run after the package was granted

    // Shows `packageData` (a catalogue package, shared) and remembers `callback` as InActivateShopUI.
    // A missing package leaves the pay button disabled.
    void Set(std::shared_ptr<PackageData> packageData, std::function<void()> callback, bool isDoubleCollecting);
    const std::shared_ptr<PackageData>& packageData() const { return _packageData; }

    static constexpr float kBadgeScaleSeconds = 0.6f;

protected:
    void Awake() override;

private:
    UIManagerBase* Manager();
    void OnPay();
    void OnBought();
};
