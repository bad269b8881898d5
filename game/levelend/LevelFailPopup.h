#pragma once
// The level-fail screen.
// Until its content arrives it shows the shared frame: a title, a line and the close button.
#include "uiframework/PopupScreen.h"

class LevelFailPopup : public PopupScreen {
public:
    void Init() override {}
};
