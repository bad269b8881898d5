#pragma once
// The weekly reward of the daily bonus levels.
// Until its content arrives it shows the shared frame: a title, a line and the close button.
#include "uiframework/PopupScreen.h"

class DailyLevelRewardPopup : public PopupScreen {
public:
    void Init() override {}
};
