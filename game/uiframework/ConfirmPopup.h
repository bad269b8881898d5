#pragma once
// The generic confirmation: a title, a line and one button, for cloud save and load questions and
// results and for a missing network. Without network every request turns into the network notice,
// whose button only closes the popup.
#include "core/Ref.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "uiframework/PopupScreen.h"
#include "uiframework/eConfirmRequiredType.h"

#include <functional>
#include <string>

class ConfirmPopup : public PopupScreen {
public:
    tn::Ref<tn::Button> confirmBtn;

private:
    std::function<void()> _ConfirmCallback;  // the pending confirm action

public:
    tn::Ref<tn::Text> titleText;
    tn::Ref<tn::Text> descText;
    tn::Ref<tn::Text> confirmText;

    // Pressing the button runs the pending action once.
    void Init() override;
    // Prepares the texts of `confirmType` and the action of the button, and returns this popup for
    // the caller to open. The action closes the popup itself when it should close.
    PopupScreen* Set(eConfirmRequiredType confirmType, std::function<void()> ConfirmCallback);

    // The type whose texts show (Network when the network was missing).
    eConfirmRequiredType shownType() const { return _shownType; }
    // "save_completed": the key suffix of a type.
    static std::string KeyName(eConfirmRequiredType type);

private:
    eConfirmRequiredType _shownType = eConfirmRequiredType::Network;
};
