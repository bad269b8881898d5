#pragma once
// The piggy bank.
// Until its content arrives it shows the shared frame: a title, a line and the close button.
#include "uiframework/PopupScreen.h"

class PiggyBankPopup : public PopupScreen {
public:
    void Init() override {}
};
