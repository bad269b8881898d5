#pragma once
// The last chance to keep a lost level: the coin continue again, a once-only last-chance package,
// a retry of the stage (it costs a life) and leaving for the lobby through the frame's exit button.
// Also opened from the pause popup, with the level not over: then its continue simply resumes.
// Time runs at normal speed again whenever it closes.
// Sections: fields | opening | package | buttons.
#include "core/Ref.h"
#include "economy/ShopPackageUI.h"
#include "routine/Routine.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "uiframework/PopupScreen.h"

#include <string>

class GameManager;
class InGameUIManager;
class StageManager;

class TemptAddMovePopup : public PopupScreen {
public:
    static constexpr const char* NAME = "TemptAddMove";
    static constexpr float kPackageScaleSeconds = 0.5f;
    static constexpr float kPopupsFadeSeconds = 0.4f;
    static constexpr int kContinueCoins = 400;

    // --- Fields, in their declared order ---
    // After "Continue" while the level is over: the coin and the price (the builder sizes the coin
    // to the label's text).
    std::string coinPriceSuffix = "     <sprite=0>400";
    tn::Ref<tn::Button> continueBtn;
    tn::Ref<tn::Button> reTryBtn;

private:
    tn::Ref<InGameUIManager> _inGameUIManager;
    tn::Ref<tn::Text> continueText;  // found inside continueBtn at Init
    tn::Ref<StageManager> _sm;
    tn::Ref<GameManager> _gm;

public:
    tn::Ref<ShopPackageUI> lastChancePackageUI;

private:
    bool isAnyUITweening = false;  // the package tile is animating

public:
    void Init() override;
    bool IsAnyUITweening() const { return isAnyUITweening; }

protected:
    void OnPopup() override;
    void OnClose() override;

private:
    // The buttons' common gate: not while opening, the package animates, fading, or busy.
    bool IsIgnoringInput() const;
    void onBought();
    void OnContinue();
    void OnReTry();
    void ReTryAfterRefill();
    // Reloads the stage from its first part behind the closing popups.
    void ReloadStage();
    void OnLeave();
    tn::Routine CoBought();
};
