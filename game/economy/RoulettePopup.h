#pragma once
// The daily prize wheel.
// Until its content arrives it shows the shared frame: a title, a line and the close button.
#include "uiframework/PopupScreen.h"

class RoulettePopup : public PopupScreen {
public:
    void Init() override {}
};
