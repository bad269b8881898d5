#pragma once
// The level's pause menu: while it shows the level's time stands still. Continue closes it and
// the level goes on; quit in a normal level opens the continue offer ("TemptAddMove"), with the
// level still stopped until the player has chosen there; quit in a daily bonus level returns to
// the lobby. Two switches turn the music and the sound effects on and off.
#include "core/Event.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "support/OnOffUI.h"
#include "ui/Button.h"
#include "uiframework/PopupScreen.h"

class SoundManager;

class InterruptionPopup : public PopupScreen {
public:
    static constexpr const char* OFFER_POPUP = "TemptAddMove";
    static constexpr float FADE = 0.25f;

    // --- Fields, in their declared order ---
    tn::Ref<OnOffUI> bgmOnOffUI;
    tn::Ref<OnOffUI> sfxOnOffUI;
    tn::Ref<tn::Button> continueBtn;
    tn::Ref<tn::Button> quitBtn;
    tn::Color normalColor;    // a switch that is on (the builder sets it from the theme)
    tn::Color disabledColor;  // a switch that is off (likewise)

private:
    tn::Ref<SoundManager> sm;

public:
    void Init() override;
    // The buttons' presses (their clicks run these); ignored while the popup opens or closes.
    void OnClickContinue();
    void OnClickQuit();

protected:
    void Awake() override;
    void OnPopup() override;
    void OnClose() override;

private:
    // Quit in a normal level: the continue offer takes over with the level still stopped.
    bool _keepFrozen = false;
    tn::Subscription _onContinue;
    tn::Subscription _onQuit;
};
