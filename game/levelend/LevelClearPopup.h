#pragma once
// The level-clear screen.
// Until its content arrives it shows the shared frame: a title, a line and the close button.
#include "uiframework/PopupScreen.h"

class LevelClearPopup : public PopupScreen {
public:
    void Init() override {}
};
