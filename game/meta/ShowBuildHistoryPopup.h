#pragma once
// The pieces built so far in a room.
// Until its content arrives it shows the shared frame: a title, a line and the close button.
#include "uiframework/PopupScreen.h"

class ShowBuildHistoryPopup : public PopupScreen {
public:
    void Init() override {}
};
