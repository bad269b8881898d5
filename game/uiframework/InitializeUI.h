#pragma once
// A lobby screen that needs set-up once the scene's popups exist: the lobby manager calls Init()
// on each right after building its popup dictionary.
#include "core/Component.h"

class InitializeUI : public tn::Component {
public:
    virtual void Init() = 0;
};
