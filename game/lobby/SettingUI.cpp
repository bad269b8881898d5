/*
 * Wires the settings page's switches and buttons, and puts a confirmation in front of each cloud
 * action. Start resolves the lobby's manager, through which the later steps find the shared
 * confirmation popup and the record to save. A cloud press goes through AskThen, and on
 * confirmation either calls the matching function in `cloud` or, when that is empty, falls to
 * AnswerWithoutCloud, which reuses the same popup for its notice.
 */
#include "lobby/SettingUI.h"

#include "common/GameStatics.h"
#include "core/Application.h"
#include "lobby/LobbyUIManager.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "uiframework/ConfirmPopup.h"

using namespace tn;

void SettingUI::Start() {
    _uiManager = LobbyUIManager::Instance();
    if (OnOffUI* s = bgmOnOff.Get()) s->Init(eOnOffType::Bgm);
    if (OnOffUI* s = sfxOnOff.Get()) s->Init(eOnOffType::Sfx);
    if (Text* t = versionText.Get()) t->SetText(Application::version());

    Ref<SettingUI> self = this;
    // Connects one button to one member function. Buttons that are not set are skipped, and the
    // Ref makes a press do nothing once the page is gone.
    auto hook = [self](const Ref<Button>& button, Subscription& into, void (SettingUI::*press)()) {
        if (Button* b = button.Get())
            into = b->onClick.Subscribe([self, press] {
                if (SettingUI* s = self.Get()) (s->*press)();
            });
    };
    hook(reviewBtn, _onReview, &SettingUI::OnClickReview);
    hook(moveToVelmoraPageBtn, _onVelmoraPage, &SettingUI::OnClickMoveToVelmoraPage);
    hook(cloudSaveBtn, _onCloudSave, &SettingUI::OnClickCloudSave);
    hook(cloudLoadBtn, _onCloudLoad, &SettingUI::OnClickCloudLoad);
}

void SettingUI::OnClickReview() {
    SoundManager::PlaySound("Button");
    Application::OpenURL(storePageUrl);
}

void SettingUI::OnClickMoveToVelmoraPage() {
    SoundManager::PlaySound("Button");
    Application::OpenURL(developerPageUrl);
}

// An empty `isProcessing` counts as not busy, so the buttons still respond without a cloud
// manager.
bool SettingUI::CloudBusy() { return cloud.isProcessing && cloud.isProcessing(); }

void SettingUI::OnClickCloudSave() {
    if (CloudBusy()) return;
    Ref<SettingUI> self = this;
    AskThen(eConfirmRequiredType::Save, [self] {
        SettingUI* s = self.Get();
        LobbyUIManager* lobby = s ? s->_uiManager.Get() : nullptr;
        if (!s) return;
        // The record is taken when the player confirms, not when the button is pressed.
        if (cloud.saveToCloud && lobby) cloud.saveToCloud(lobby->gameData);
        else s->AnswerWithoutCloud();
    });
}

void SettingUI::OnClickCloudLoad() {
    if (CloudBusy()) return;
    Ref<SettingUI> self = this;
    AskThen(eConfirmRequiredType::Load, [self] {
        SettingUI* s = self.Get();
        if (!s) return;
        if (cloud.loadFromCloud) cloud.loadFromCloud();
        else s->AnswerWithoutCloud();
    });
}

void SettingUI::AskThen(eConfirmRequiredType type, std::function<void()> confirmed) {
    LobbyUIManager* lobby = _uiManager.Get();
    auto* confirm = lobby ? lobby->GetUI<ConfirmPopup>("Confirm") : nullptr;
    // Without a lobby or its popup nothing is asked, and `confirmed` never runs.
    if (!confirm) return;
    Ref<ConfirmPopup> popup = confirm;
    confirm->Set(type, [popup, confirmed = std::move(confirmed)] {
        // The closing starts before `confirmed` runs, because AnswerWithoutCloud relies on a popup
        // that is already closing.
        if (ConfirmPopup* p = popup.Get()) p->ScreenOn(false, POPUP_FADE_SECONDS);
        confirmed();
    })->ScreenOn(true, POPUP_FADE_SECONDS);
}

// The question has just begun to close; the answer opens once it has closed.
void SettingUI::AnswerWithoutCloud() {
    LobbyUIManager* lobby = _uiManager.Get();
    auto* confirm = lobby ? lobby->GetUI<ConfirmPopup>("Confirm") : nullptr;
    if (!confirm) return;
    Ref<ConfirmPopup> popup = confirm;
    // Setting the question up again right here would change it while it is still fading out, so
    // the answer waits in the popup's callback. The network is checked at that point too, and
    // confirming the notice only closes it.
    confirm->callback = [popup] {
        ConfirmPopup* p = popup.Get();
        if (!p) return;
        const eConfirmRequiredType answer =
            Util::IsNetworkConnected() ? eConfirmRequiredType::Empty_Data : eConfirmRequiredType::Network;
        p->Set(answer, [popup] {
             if (ConfirmPopup* c = popup.Get()) c->ScreenOn(false, POPUP_FADE_SECONDS);
         })->ScreenOn(true, POPUP_FADE_SECONDS);
    };
}

void RegisterSettingUIStatics() {
    // Running this empties `cloud` as well as restoring the default pages, so whoever fills the
    // cloud functions or changes the pages must do so again afterwards.
    GameStatics::Register("SettingUI", [] {
        SettingUI::storePageUrl = SettingUI::DEFAULT_STORE_PAGE_URL;
        SettingUI::developerPageUrl = SettingUI::DEFAULT_DEVELOPER_PAGE_URL;
        SettingUI::cloud = {};
    });
}
