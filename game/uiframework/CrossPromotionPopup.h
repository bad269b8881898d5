#pragma once
// The cross-promotion of another game.
// Until its content arrives it shows the shared frame: a title, a line and the close button.
#include "uiframework/PopupScreen.h"

class CrossPromotionPopup : public PopupScreen {
public:
    void Init() override {}
};
