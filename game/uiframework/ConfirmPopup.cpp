/*
 * Fills a one-button popup for a given question and holds the action its button will run. Set
 * settles the type first, then builds three text keys from its lower-case name, so title, line and
 * button match. Init hooks the button once, and the action is looked up at press time, so a later
 * Set replaces the earlier action.
 */
#include "uiframework/ConfirmPopup.h"

#include "support/Util.h"

#include <cctype>

using namespace tn;

std::string ConfirmPopup::KeyName(eConfirmRequiredType type) {
    std::string name(EnumName(type));
    // tolower needs a value in the unsigned char range; a negative char would be undefined
    // behaviour.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

void ConfirmPopup::Init() {
    Button* button = confirmBtn.Get();
    if (!button) return;
    Ref<ConfirmPopup> self = this;
    button->onClick += [self] {
        ConfirmPopup* p = self.Get();
        if (!p) return;
        // Cleared before it runs: the action may set the next one.
        std::function<void()> action = std::move(p->_ConfirmCallback);
        p->_ConfirmCallback = nullptr;
        if (action) action();
    };
}

PopupScreen* ConfirmPopup::Set(eConfirmRequiredType confirmType, std::function<void()> ConfirmCallback) {
    // The passed action is dropped in this branch, so a request made offline does not run it.
    if (confirmType == eConfirmRequiredType::Network || !Util::IsNetworkConnected()) {
        Ref<ConfirmPopup> self = this;
        _ConfirmCallback = [self] {
            if (ConfirmPopup* p = self.Get()) p->ScreenOn(false, 0.25f);
        };
        confirmType = eConfirmRequiredType::Network;
    } else {
        _ConfirmCallback = std::move(ConfirmCallback);
    }
    _shownType = confirmType;

    const std::string n = KeyName(confirmType);
    auto into = [](const Ref<Text>& label) {
        return [label](const std::string& text) {
            if (Text* t = label.Get()) t->SetText(text);
        };
    };
    Util::SetText_Localized("popup_confirm_title_" + n, into(titleText));
    Util::SetText_Localized("popup_confirm_script_" + n, into(descText));
    Util::SetText_Localized("popup_confirm_button_" + n, into(confirmText));
    return this;
}
