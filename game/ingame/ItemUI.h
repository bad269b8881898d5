#pragma once
// A booster button below the tray with a badge of how many the player owns, a "+" when none are
// left. Pressed with none left it opens the booster pack offer; otherwise it runs the booster's action. Once the level is
// over, while the board drops in or while anything else acts, it does nothing.
#include "common/eRewardType.h"
#include "core/Component.h"
#include "core/Event.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "ui/Button.h"
#include "ui/Text.h"

#include <functional>

class InGameUIManager;

class ItemUI : public tn::Component {
public:
    // --- Fields, in their declared order ---
    tn::Ref<tn::Button> btn;
    tn::Ref<tn::Text> countText;
    tn::Ref<tn::Transform> countUI;  // the badge holding the number, or the "+" at zero

private:
    tn::Ref<InGameUIManager> _ingameUIManager;
    eRewardType _itemType = eRewardType::Coin;

public:
    void Set(eRewardType type);
    // The booster's action, run on a press with at least one owned; true when it acted.
    void SetBtn(std::function<bool()> CanUseItem);
    void UpdateUI();
    int GetItemCount();
    eRewardType ItemType() const { return _itemType; }
    void SetManager(InGameUIManager* manager);
    // Keeps the stage-load subscription that refreshes this button as long as the button lives.
    void FollowStageLoads(tn::Subscription s) { _onLoadStage = std::move(s); }
    // The press itself (the button's click runs it).
    void OnClick();

protected:
    void Start() override;

private:
    InGameUIManager* UI();
    // The level has ended or its board is still dropping in.
    bool IsLevelClosed();

    std::function<bool()> _action;
    tn::Subscription _onClick;
    tn::Subscription _onLoadStage;
};
