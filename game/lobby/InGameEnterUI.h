#pragma once
// The level entry on the lobby's home page: the play button with the level number (a life is
// spent and the stored stage starts; with no life the life refill opens, and only refills), the
// build button with the current room's progress (the spot list, or the start of an unstarted
// room), the piggy bank's coins, the offer buttons, and the button that pays coins for a rewarded
// ad with its own cooldown. Initialised by the lobby's set-up after the popups exist.
// Sections: settings | fields | set-up | build widget | coin ad | buttons | hooks.
#include "core/Event.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "lobby/IIconDownload.h"
#include "render/Sprite.h"
#include "routine/Routine.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "uiframework/InitializeUI.h"

#include <functional>
#include <memory>
#include <string>

class LobbyUIManager;
class MetaManager;
class PopupScreen;

class InGameEnterUI : public InitializeUI {
public:
    // --- Settings ---
    static constexpr const char* COIN_AD_TYPE = "LobbyCoinReward";
    static constexpr float POPUP_FADE_SECONDS = 0.25f;
    static constexpr float STARTER_PACK_SCALE_SECONDS = 0.3f;
    static constexpr tn::Color kCoinAdReady{1, 1, 1, 1};
    static constexpr tn::Color kCoinAdWaiting{0.8f, 0.8f, 0.8f, 0.5f};

    // The promoted game's icon comes from the plugged IIconDownload; with none, no icon and the
    // button stays hidden.

    // --- Fields (set by the template) ---
    tn::Ref<tn::Button> playBtn;
    tn::Ref<tn::Text> levelText;
    tn::Ref<tn::Button> selectMetaBtn;
    tn::Ref<tn::Text> roomNameText;
    tn::Ref<tn::Text> buildUpProgressText;
    tn::Ref<tn::Slider> slider;
    tn::Ref<tn::Transform> showBuildableNewMetaMark;
    tn::Ref<tn::Transform> piggyBankUI;
    tn::Ref<tn::Button> piggyBankBtn;
    tn::Ref<tn::Text> stackedCoinText;
    tn::Ref<tn::Button> starterPackBtn;
    tn::Ref<tn::Button> noAdsBtn;
    tn::Ref<tn::Button> rouletteBtn;
    tn::Ref<tn::Button> endlessGiftBtn;
    tn::Ref<tn::Button> crossPromotionBtn;
    tn::Ref<tn::Button> coinRewardAdsBtn;
    tn::Ref<tn::Image> speechImg;
    tn::Ref<tn::Text> coinRewardAdTimerText;
    int rewardCoinAmount = 30;
    float ws = 1.0f;  // the cooldown's step, seconds

    // --- Set-up ---
    void Init() override;

    // --- Build widget ---
    // The room's title, built spots over spots and the mark; hides the group when every room is done.
    void OnBuildNewMeta();

    // --- Coin ad ---
    // The amount and white while no cooldown runs, else the time left ("1:15") and greyed.
    void SetCoinRewardAdUI();
    // "{0}:{1:D2}": whole minutes, then seconds in two digits.
    static std::string CoolTimeText(int seconds);
    // For as long as the widget lives: at once, then every second, the cooldown the scene's
    // manager runs down.
    tn::Routine CoUpdateDailyCoinRewardAdsUI();
    // The promoted game's icon on its button, shown only once it has downloaded.
    tn::Routine InitCrossPromotionUI();

    // --- Buttons ---
    void InitActions();
    void InitOnclickActions();
    // The play button: a life is spent (unlimited lives spend none) and the stored stage starts;
    // without a life the refill opens (playing stays the player's next press). The room's build
    // file is saved always.
    void OnClickPlay();
    void OnClickSelectMeta();
    // The level-start callback: the stored stage as a normal level from the lobby.
    static void StartLevel();

    // --- Inspection (tests, the driver) ---
    // The parent of the build button, hidden once every room is finished.
    tn::Transform* BuildGroup() const;

protected:
    void OnDestroy() override;

private:
    struct IconAnswer {
        bool done = false;
        std::shared_ptr<tn::Sprite> sprite;
    };
    static std::shared_ptr<IconAnswer> AskForIcon(IIconDownload& download);
    static std::function<bool()> IconArrived(std::shared_ptr<IconAnswer> answer);
    void SetLevelText();
    void SetStackedCoinText();
    void SetCoinAdLook(bool ready);
    void OnClickCoinRewardAds();
    void OnCoinRewardAdWatched();
    // Online: opens `name` and returns it; offline: the network notice, and null.
    PopupScreen* OpenOnline(const std::string& name);
    void OpenNetworkNotice();
    void FocusPlayButton(bool on);
    void ShowStarterPackButton(bool on);

    LobbyUIManager* Lobby() const;

    tn::Ref<LobbyUIManager> _lobby;
    tn::Ref<MetaManager> _metaManager;
    tn::Ref<tn::Transform> _playBtnParent;  // where the play button goes back after a focus
    int _playBtnSibling = 0;
    tn::Subscription _buildUIsSub;
    tn::Subscription _purchaseSub;
};
