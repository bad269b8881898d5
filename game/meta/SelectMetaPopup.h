#pragma once
// Choosing the variant of a furniture piece.
// Until its content arrives it shows the shared frame: a title, a line and the close button.
#include "uiframework/PopupScreen.h"

class SelectMetaPopup : public PopupScreen {
public:
    void Init() override {}
};
