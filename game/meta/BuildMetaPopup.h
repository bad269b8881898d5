#pragma once
// Building a newly unlocked furniture piece.
// Until its content arrives it shows the shared frame: a title, a line and the close button.
#include "uiframework/PopupScreen.h"

class BuildMetaPopup : public PopupScreen {
public:
    void Init() override {}
};
