#pragma once
// The lobby's settings page: the music and sound-effects switches, the version label, links to
// the game's store page and to the maker's developer page, and the cloud save and load buttons,
// each of which asks first with the confirmation popup. Set up when it first becomes active.
// Sections: settings | cloud stand-in | fields | buttons.
#include "core/Ref.h"
#include "core/Transform.h"
#include "player/GameData.h"
#include "support/OnOffUI.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "uiframework/eConfirmRequiredType.h"

#include <functional>
#include <string>

class LobbyUIManager;

class SettingUI : public tn::Component {
public:
    // --- Settings ---
    static constexpr float POPUP_FADE_SECONDS = 0.25f;
    static constexpr const char* DEFAULT_STORE_PAGE_URL = "https://play.google.com/store/apps/details?id=com.velmora.triplenest";
    static constexpr const char* DEFAULT_DEVELOPER_PAGE_URL = "https://play.google.com/store/apps/developer?id=Velmora";
    // The pages the two link buttons open; the app may point them elsewhere.
    static inline std::string storePageUrl = DEFAULT_STORE_PAGE_URL;
    static inline std::string developerPageUrl = DEFAULT_DEVELOPER_PAGE_URL;

    // --- Cloud stand-in ---
    // The cloud saved games, filled by the step that brings their manager. While a member is
    // empty the confirmation answers honestly that nothing reached the cloud: the network notice
    // when offline, else "no cloud save".
    struct CloudSaves {
        std::function<bool()> isProcessing;                    // a save or load runs: the buttons wait
        std::function<void(const GameData& record)> saveToCloud;  // the lobby's record
        std::function<void()> loadFromCloud;
    };
    static inline CloudSaves cloud;

    // --- Fields, in their declared order (set by the template) ---
    tn::Ref<tn::Transform> soundUI;  // the section holding the two switches
    tn::Ref<OnOffUI> bgmOnOff;
    tn::Ref<OnOffUI> sfxOnOff;
    tn::Ref<tn::Button> reviewBtn;
    tn::Ref<tn::Button> moveToVelmoraPageBtn;
    tn::Ref<tn::Button> cloudSaveBtn;
    tn::Ref<tn::Button> cloudLoadBtn;
    tn::Ref<tn::Text> versionText;

private:
    tn::Ref<LobbyUIManager> _uiManager;

public:
    // --- Buttons (their presses run these) ---
    void OnClickReview();
    void OnClickMoveToVelmoraPage();
    void OnClickCloudSave();
    void OnClickCloudLoad();

protected:
    void Start() override;

private:
    // Opens the question of `type` whose confirmation closes it and runs `confirmed`.
    void AskThen(eConfirmRequiredType type, std::function<void()> confirmed);
    // What the confirmation shows while the cloud step is missing.
    void AnswerWithoutCloud();
    static bool CloudBusy();

    tn::Subscription _onReview;
    tn::Subscription _onVelmoraPage;
    tn::Subscription _onCloudSave;
    tn::Subscription _onCloudLoad;
};
