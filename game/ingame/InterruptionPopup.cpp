/*
 * Stops the clock by setting the time scale to 0 when the popup opens, and gives it back on close
 * unless quitting has passed the stopped level on to the offer. Both press handlers drop out
 * during a fade and otherwise fade this popup away. OnClickQuit has to settle _keepFrozen before
 * it starts that fade, because OnClose reads the flag and then clears it.
 */
#include "ingame/InterruptionPopup.h"

#include "board/StageManager.h"
#include "common/Uplink.h"
#include "core/Log.h"
#include "core/Time.h"
#include "ingame/InGameUIManager.h"
#include "support/SoundManager.h"
#include "uiframework/ISceneLoader.h"
#include "uiframework/UIManagerBase.h"

using namespace tn;

void InterruptionPopup::Awake() {
    PopupScreen::Awake();
    // The click handlers hold this Ref and test it at each press, so a click that outlives the
    // popup does nothing.
    Ref<InterruptionPopup> self = this;
    if (Button* b = continueBtn.Get())
        _onContinue = b->onClick.Subscribe([self] {
            if (InterruptionPopup* p = self.Get()) p->OnClickContinue();
        });
    if (Button* b = quitBtn.Get())
        _onQuit = b->onClick.Subscribe([self] {
            if (InterruptionPopup* p = self.Get()) p->OnClickQuit();
        });
}

void InterruptionPopup::Init() {
    sm = SoundManager::Instance();
    if (OnOffUI* s = bgmOnOffUI.Get()) s->Init(eOnOffType::Bgm);
    if (OnOffUI* s = sfxOnOffUI.Get()) s->Init(eOnOffType::Sfx);
}

void InterruptionPopup::OnPopup() {
    // A flag left over from an earlier quit would keep time stopped after the next close.
    _keepFrozen = false;
    Time::SetTimeScale(0);
}

void InterruptionPopup::OnClose() {
    if (!_keepFrozen) Time::SetTimeScale(1);
    _keepFrozen = false;
    PopupScreen::OnClose();
}

void InterruptionPopup::OnClickContinue() {
    if (isFading) return;
    SoundManager::PlaySound("Button");
    ScreenOn(false, FADE);
    Time::SetTimeScale(1);
}

void InterruptionPopup::OnClickQuit() {
    if (isFading) return;
    SoundManager::PlaySound("Button");
    StageManager* stage = StageManager::HasInstance() ? StageManager::Instance() : nullptr;
    // Without a StageManager the level counts as normal, so quit still tries the offer.
    const bool normal = !stage || stage->stageType == eStageType::Normal;
    PopupScreen* offer = nullptr;
    if (normal)
        if (InGameUIManager* ui = InGameUIManager::Instance()) offer = ui->GetUI(OFFER_POPUP);
    // The offer gives time back when it closes, whichever way the player leaves it.
    _keepFrozen = offer != nullptr;
    ScreenOn(false, FADE);
    if (offer) {
        offer->ScreenOn(true, FADE);
    } else if (!normal) {
        // The level is left: nothing of its board may fire while the scene changes.
        ISceneLoader* loader = Uplink<ISceneLoader>::Get();
        // Board waits end only when a loader exists; without one the level stays and still needs
        // them.
        if (InGameUIManager* ui = InGameUIManager::Instance(); ui && loader) ui->StopBoardWaits();
        if (loader) loader->LoadScene(false, "", "Lobby", nullptr);
        else Log::Info("pause: no scene change installed; the daily level stays");
    }
}
