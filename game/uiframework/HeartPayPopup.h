#pragma once
// Buying lives back with coins or an advertisement.
// Until its content arrives it shows the shared frame: a title, a line and the close button.
#include "uiframework/PopupScreen.h"

class HeartPayPopup : public PopupScreen {
public:
    void Init() override {}
};
