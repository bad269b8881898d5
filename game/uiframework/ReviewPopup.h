#pragma once
// The review request.
// Until its content arrives it shows the shared frame: a title, a line and the close button.
#include "uiframework/PopupScreen.h"

class ReviewPopup : public PopupScreen {
public:
    void Init() override {}
};
