#pragma once
// The notice shown at lobby entry.
// Until its content arrives it shows the shared frame: a title, a line and the close button.
#include "uiframework/PopupScreen.h"

class NoticePopup : public PopupScreen {
public:
    void Init() override {}
};
