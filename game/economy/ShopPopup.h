#pragma once
// The shop.
// Until its content arrives it shows the shared frame: a title, a line and the close button.
#include "uiframework/PopupScreen.h"

class ShopPopup : public PopupScreen {
public:
    void Init() override {}
};
