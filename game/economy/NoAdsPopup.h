#pragma once
// The ad-free offer.
// Until its content arrives it shows the shared frame: a title, a line and the close button.
#include "uiframework/PopupScreen.h"

class NoAdsPopup : public PopupScreen {
public:
    void Init() override {}
};
