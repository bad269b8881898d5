#pragma once
// The "Reward" popup: shows a package as a row of reward items and queues it when the player
// confirms; a rewarded advertisement doubles every amount first. What it shows is owed from the
// moment it shows (saved with the record) and granted later, by the next grant of the caller or of
// the scene, or by the lobby when the game ends first.
#include "common/PackageData.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "ui/Button.h"
#include "uiframework/PopupScreen.h"
#include "uiframework/RewardUI.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UIManagerBase;

class RewardPopup : public PopupScreen {
public:
    static constexpr const char* NAME = "Reward";
    static constexpr const char* PATH = "Popup/Reward";
    static constexpr const char* DOUBLE_AD_TYPE = "RewardDouble";

private:
    tn::Ref<UIManagerBase> _uiManager;

public:
    tn::Ref<tn::Button> doubleCoinBtn;
    tn::Ref<tn::Button> rewardBtn;

private:
    // Shared with the caller: doubling changes the caller's package too.
    std::shared_ptr<PackageData> _packageData;
    bool _owed = false;  // the package is owed in the scene manager's record
    bool _offerDouble = true;  // the ad that doubles it is offered

public:
    std::string rewardUIPrefab = "Objects/RewardUI";  // template of one item
    tn::Ref<tn::Transform> rewardUIContent;          // the row of items
    bool bEffectOn = false;
    bool bPlayScaleTween = false;

    // Shows `packageData` at the next opening (ScreenOn(true, 0.25)); returns the popup. What it
    // shows is owed from the moment it shows, unless the caller has owed it already
    // (`alreadyOwed`: a room's reward owed by its last build, a debt left by an earlier run).
    RewardPopup* Set(std::shared_ptr<PackageData> packageData, bool effectOn, bool playScaleTween,
                     bool alreadyOwed = false);
    // No ad to double this showing (a debt paid late was already offered its double when it was
    // first shown); Set offers it again.
    RewardPopup* WithoutDouble() {
        _offerDouble = false;
        return this;
    }
    void Init() override;

    // Inspection (tests, the driver).
    const std::shared_ptr<PackageData>& Package() const { return _packageData; }
    const std::vector<tn::Ref<RewardUI>>& Items() const { return _items; }

    static constexpr float kPopDuration = 0.1f;
    static constexpr float kDoubleBtnGrow = 0.5f;
    static constexpr float kDoubleBtnShrink = 0.5f;

protected:
    void OnPopup() override;
    void DoScreeOn(bool on) override;

private:
    void OnRewardPressed();
    void OnDoublePressed();
    void OnDoubleWatched();
    void ShowDoubleButton();
    void ClearItems();
    UIManagerBase* Manager();

    std::vector<tn::Ref<RewardUI>> _items;
};
