#pragma once
// The last offer to keep playing a lost level.
// Until its content arrives it shows the shared frame: a title, a line and the close button.
#include "uiframework/PopupScreen.h"

class TemptAddMovePopup : public PopupScreen {
public:
    void Init() override {}
};
