#pragma once
// The pause screen.
// Until its content arrives it shows the shared frame: a title, a line and the close button.
#include "uiframework/PopupScreen.h"

class InterruptionPopup : public PopupScreen {
public:
    void Init() override {}
};
