#pragma once
// The coin packages; opened from a booster button with none left, for that booster.
// Until its content arrives it shows the shared frame: a title, a line and the close button.
#include "common/eRewardType.h"
#include "uiframework/PopupScreen.h"

class CurrencyPackagePopup : public PopupScreen {
public:
    eRewardType rewardType = eRewardType::Coin;  // the booster it was opened for
    void Set(eRewardType type) { rewardType = type; }
    void Init() override {}
};
