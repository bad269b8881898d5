#pragma once
// The endless chain of gifts.
// Until its content arrives it shows the shared frame: a title, a line and the close button.
#include "uiframework/PopupScreen.h"

class EndlessGiftPopup : public PopupScreen {
public:
    void Init() override {}
};
