#pragma once
// Buying lives back. For now a stand-in with one button that fills the lives (see Refill); the
// life shop with its coin, ad and free refills replaces it.
#include "core/Ref.h"
#include "ui/Button.h"
#include "uiframework/PopupScreen.h"

#include <functional>

class HeartPayPopup : public PopupScreen {
public:
    // Runs once after a refill; set by the opener, cleared whenever the popup closes.
    std::function<void()> OnFilledLife;

    // --- Stand-in ---
    tn::Ref<tn::Button> refillBtn;

    void Init() override;

protected:
    void OnClose() override;

private:
    // Stand-in until the life shop: fills the lives to the maximum, runs OnFilledLife, closes.
    void Refill();
};
