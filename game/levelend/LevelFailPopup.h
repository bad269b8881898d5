#pragma once
// The level-fail screen: why the level was lost, a continue for 400 coins, a continue for a
// rewarded ad and giving up. It opens with a fade only, and holding its press area over the board
// fades it out so the player can look at the board; letting go brings it back.
// Sections: fields | opening | buttons | peeking.
#include "board/eFailCase.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "routine/Routine.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "uiframework/PopupScreen.h"

#include <cstdint>
#include <functional>

class InGameUIManager;

class LevelFailPopup : public PopupScreen {
public:
    static constexpr const char* NAME = "LevelFail";
    static constexpr int kContinueCoins = 400;       // both offers' coin continue
    static constexpr float kContinueSeconds = 10;    // added to a daily level's clock by a continue
    static constexpr float kPeekDelay = 0.5f;        // after an opening, before peeking works
    static constexpr float kPeekStep = 0.015f;       // alpha per frame while peeking or coming back

    // --- Fields, in their declared order ---
    float pressTimer = 1;  // the alpha the popup shows while the player peeks
    tn::Ref<tn::Text> failDescText;
    tn::Ref<tn::Button> continueBtn;
    tn::Ref<tn::Button> adsContinueBtn;
    tn::Ref<tn::Button> stopGameBtn;
    tn::Ref<tn::GameObject> trigger;  // the press area over the board

private:
    bool isPressing = false;
    bool isFadeCompleted = false;  // peeking is allowed
    tn::Ref<InGameUIManager> _inGameUIManager;

public:
    // Sets the reason text; the opener then calls ScreenOn(true, 0.25).
    PopupScreen* Set(eFailCase failCase);
    void Init() override;
    // The press area is pressed / released.
    void SetIsPressingTrue() { isPressing = true; }
    void SetIsPressingFalse() { isPressing = false; }

    bool IsPressing() const { return isPressing; }
    bool IsPeekAllowed() const { return isFadeCompleted; }

    // The coin continue of the level-end offers, once the player has the coins: the level goes on
    // with up to three tray tiles back and, on a daily level, kContinueSeconds more on the clock.
    // The coins are taken once, and only when the player got tiles or time; otherwise nothing
    // changes and it answers false.
    static bool ContinueWithCoins(InGameUIManager& ui);

    // Scene changes go through the plugged ISceneLoader; without one a log line says so.
    static void GoToLobby(std::function<void()> onArrival);
    // On arrival in the lobby: the interstitial "IngameExit" when the stored stage is above 11.
    static void ShowExitInterstitial();

protected:
    void DoScreeOn(bool on) override;
    void OnPopup() override;
    void OnClose() override;
    void Update() override;

private:
    void OnContinue();
    void OnAdsContinue();
    void OnStopGame();
    tn::Routine CoAllowPeek(uint64_t opening);
};
