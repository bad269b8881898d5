/*
 * Drives the lobby's level entry: the play button, the build progress widget, the rewarded coin ad
 * and the buttons that open shop and event popups. Init fills the labels from the lobby's game
 * data, starts two routines for the promotion icon and the ad countdown, then ties the widget to
 * the lobby's events and its buttons to their actions. After that the lobby's record is the shared
 * state: events and presses change it or read it again to refresh the look. Callbacks hold a Ref
 * to the widget and check it on each call, since the lobby, an ad or a popup may call back after
 * it is gone.
 */
#include "lobby/InGameEnterUI.h"

#include "board/GameManager.h"
#include "board/StageManager.h"
#include "common/PackageData.h"
#include "common/PrefKeys.h"
#include "common/Uplink.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"
#include "economy/BMManager.h"
#include "economy/StarterPackPopup.h"
#include "lobby/LobbyUIManager.h"
#include "lobby/SceneLoader.h"
#include "meta/MetaManager.h"
#include "services/AdManager.h"
#include "services/AnalyticsSystem.h"
#include "services/Predefined.h"
#include "storage/PlayerPrefs.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"
#include "uiframework/ConfirmPopup.h"
#include "uiframework/HeartPayPopup.h"

#include <fmt/format.h>

#include <algorithm>

using namespace tn;

namespace {

// Prefers the graphic the button itself tints, if that is an Image, and falls back to an Image on
// the button's own object.
Image* InGameEnterButtonImage(Button* b) {
    if (!b) return nullptr;
    if (Graphic* g = b->targetGraphic.Get())
        if (auto* img = dynamic_cast<Image*>(g)) return img;
    return b->GetComponent<Image>();
}

} // namespace

// ---------------------------------------------------------------- set-up

LobbyUIManager* InGameEnterUI::Lobby() const {
    // The cached reference comes first; the singleton is asked when Init has not run or the cached
    // manager is gone. The result can be null, so callers check it.
    if (LobbyUIManager* l = _lobby.Get()) return l;
    return LobbyUIManager::Instance();
}

// Meant to run once per widget: the click handlers are added with +=, so a second run would make
// each press act twice. Without a lobby manager it returns before any button is wired.
void InGameEnterUI::Init() {
    _lobby = LobbyUIManager::Instance();
    _metaManager = MetaManager::Instance();
    LobbyUIManager* lobby = _lobby.Get();
    if (!lobby) {
        Log::Warning("InGameEnterUI: no lobby manager; the level entry stays idle");
        return;
    }
    // Published for lobby code that needs the play button's position.
    if (Button* play = playBtn.Get()) lobby->startBtnTrm = play->transform();
    Ref<InGameEnterUI> self = this;
    _buildUIsSub = lobby->UpdateBuildUIs.Subscribe([self] {
        if (InGameEnterUI* p = self.Get()) p->OnBuildNewMeta();
    });

    if (Button* starter = starterPackBtn.Get()) {
        // Starts at scale zero and inactive, the state from which ShowStarterPackButton grows it.
        starter->transform()->SetLocalScale({0, 0, 0});
        starter->gameObject()->SetActive(false);
    }

    SetStackedCoinText();
    if (Transform* piggy = piggyBankUI.Get()) piggy->gameObject()->SetActive(lobby->gameData.isPiggyBankActived);
    if (Button* noAds = noAdsBtn.Get()) noAds->gameObject()->SetActive(!lobby->gameData.isSkipAds);
    SetLevelText();

    StartRoutine(InitCrossPromotionUI());
    // The event subscribed above only reports later builds, so the widget is filled once by hand.
    OnBuildNewMeta();
    SetCoinRewardAdUI();
    StartRoutine(CoUpdateDailyCoinRewardAdsUI());
    InitActions();
    InitOnclickActions();
}

// The two subscriptions end here. The handlers assigned to the lobby's plain function fields stay
// in place and do nothing for this widget once their Ref is empty.
void InGameEnterUI::OnDestroy() {
    _buildUIsSub.Reset();
    _purchaseSub.Reset();
    InitializeUI::OnDestroy();
}

void InGameEnterUI::SetLevelText() {
    Text* label = levelText.Get();
    if (!label) return;
    const std::string word = Util::GetText_Localized("public_word_level");
    // With 100 maps, stage 100 still shows its number and stage 101 shows the word alone.
    const int s = PlayerPrefs::GetInt(PrefKeys::StageIndex, PrefKeys::StageIndexDefault);
    // Past the last normal stage the game replays; the label then names no number.
    if (s > Util::GetMapCount())
        label->SetText(word);
    else
        label->SetText(fmt::format("{0} {1}", word, s));
}

void InGameEnterUI::SetStackedCoinText() {
    LobbyUIManager* lobby = Lobby();
    Text* label = stackedCoinText.Get();
    if (!lobby || !label) return;
    const int stacked = lobby->gameData.stackedCoin;
    // The bank is full at the first amount of the catalogue's second piggy-bank package.
    bool full = false;
    const BMManager::PackageList& list = BMManager::Instance()->GetPiggyBankData();
    if (list.size() >= 2 && list[1] && !list[1]->amounts.empty()) {
        // The test is for equality, so the label reads full only when the saved count stands
        // exactly at the package amount.
        full = list[1]->amounts[0] == stacked;
    } else {
        Log::Warning("InGameEnterUI: the piggy-bank catalogue has no second package; the record's cap decides");
        full = lobby->gameData.IsPiggyBankFull();
    }
    if (full)
        label->SetText(Util::GetText_Localized("public_word_full"));
    else
        label->SetText(std::to_string(stacked));
}

// Starts the download and returns the state its answer will land in. The callback and the waiting
// routine share ownership, so the state lives as long as either needs it.
std::shared_ptr<InGameEnterUI::IconAnswer> InGameEnterUI::AskForIcon(IIconDownload& download) {
    // The answer may come after this widget is gone, so it lands in a state of its own.
    auto answer = std::make_shared<IconAnswer>();
    download.DownloadIcon(Predefined::CrossPromotion_IconURL, [answer](std::shared_ptr<Sprite> sprite) {
        // The sprite is stored before done is set, because the waiting routine reads the sprite as
        // soon as it sees done.
        answer->sprite = std::move(sprite);
        answer->done = true;
    });
    return answer;
}

// The predicate keeps its own share of the answer, so it stays valid however long the wait lasts.
std::function<bool()> InGameEnterUI::IconArrived(std::shared_ptr<IconAnswer> answer) {
    return [answer] { return answer->done; };
}

// The button is hidden first and shown only at the very end, so each early exit, whether the
// promotion is off, no downloader is plugged in or no picture came, leaves it hidden.
Routine InGameEnterUI::InitCrossPromotionUI() {
    Button* btn = crossPromotionBtn.Get();
    if (!btn) co_return;
    btn->gameObject()->SetActive(false);
    if (!Predefined::CrossPromotion_BtnEnabled) co_return;
    IIconDownload* download = Uplink<IIconDownload>::Get();
    if (!download) co_return;
    std::shared_ptr<IconAnswer> answer = AskForIcon(*download);
    // There is no time limit; without an answer the routine simply keeps waiting and the button
    // stays hidden.
    co_await WaitUntil(IconArrived(answer));
    if (!answer->sprite) {
        Log::Info("InGameEnterUI: the cross-promotion icon did not download; its button stays hidden");
        co_return;
    }
    // Fetched again after the wait, since the button may have been destroyed in the meantime.
    Button* shown = crossPromotionBtn.Get();
    if (!shown) co_return;
    if (Image* img = InGameEnterButtonImage(shown)) img->sprite = answer->sprite;
    shown->gameObject()->SetActive(true);
}

// ---------------------------------------------------------------- build widget

Transform* InGameEnterUI::BuildGroup() const {
    // The whole build widget is reached as the parent of its select button, so that button must
    // stay a direct child of the group.
    Button* b = selectMetaBtn.Get();
    return b ? b->transform()->parent() : nullptr;
}

// Refreshes the build widget from the record, both at Init and after each build event. The
// progress, title and mark are left untouched when the group is hidden for good.
void InGameEnterUI::OnBuildNewMeta() {
    LobbyUIManager* lobby = Lobby();
    MetaManager* m = _metaManager.Get();
    if (!m) m = MetaManager::Instance();
    if (!lobby || !m) return;
    const GameData& d = lobby->gameData;
    const int need = m->GetNeedBuildCountPerRoom();
    Transform* group = BuildGroup();
    // Everything is built: the last room is the current one and its count is complete. With 5
    // rooms of 8 pieces that is roomIndex 5 and 8 built, so room numbers count from 1.
    if (d.roomIndex == m->GetRoomCount() && d.builtCountInRoom == need) {
        if (group) group->gameObject()->SetActive(false);
        return;
    }
    RoomSO* room = m->GetCurrentBuildingRoom();
    // The record's room number stands in when no room is under construction.
    const int number = room ? room->index : d.roomIndex;
    if (Text* t = roomNameText.Get()) t->SetText(Util::GetText_Localized(fmt::format("popup_select_title_{0}", number)));
    if (Text* t = buildUpProgressText.Get()) t->SetText(fmt::format("{0} / {1}", d.builtCountInRoom, need));
    // Set without notifying, so listeners do not take the refresh for user input. 3 of 8 gives
    // 0.375, and a need of zero gives an empty bar instead of a division by zero.
    if (Slider* s = slider.Get())
        s->SetValueWithoutNotify(need > 0 ? static_cast<float>(d.builtCountInRoom) / static_cast<float>(need) : 0.0f);
    // A room that has not been started also earns the mark, because pressing the select button is
    // what moves it on.
    const bool unstarted = room && !room->isBuildStarted;
    if (Transform* mark = showBuildableNewMetaMark.Get())
        mark->gameObject()->SetActive(m->IsBuildableMetaExist() || unstarted);
}

// ---------------------------------------------------------------- coin ad

std::string InGameEnterUI::CoolTimeText(int seconds) {
    // 125 seconds read as 2:05 and 3600 as 60:00, as there is no hour part; negative values show
    // 0:00.
    const int s = std::max(0, seconds);
    return fmt::format("{0}:{1:02}", s / 60, s % 60);
}

// Colour and interactability change together, so CoUpdateDailyCoinRewardAdsUI can read
// interactable as the sign of which look is showing.
void InGameEnterUI::SetCoinAdLook(bool ready) {
    const Color c = ready ? kCoinAdReady : kCoinAdWaiting;
    if (Button* b = coinRewardAdsBtn.Get()) {
        b->interactable = ready;
        if (Image* img = InGameEnterButtonImage(b)) img->SetColor(c);
    }
    if (Image* bubble = speechImg.Get()) bubble->SetColor(c);
}

// Sets the full look in either state: the reward amount when the ad is ready, the remaining time
// while it cools down. The routine below only handles the passing of time between such calls.
void InGameEnterUI::SetCoinRewardAdUI() {
    LobbyUIManager* lobby = Lobby();
    if (!lobby) return;
    const int left = lobby->gameData.curCoinRewardAdCoolTime;
    Text* label = coinRewardAdTimerText.Get();
    if (left <= 0) {
        if (label) label->SetText(std::to_string(rewardCoinAmount));
        SetCoinAdLook(true);
    } else {
        if (label) label->SetText(CoolTimeText(left));
        SetCoinAdLook(false);
    }
}

Routine InGameEnterUI::CoUpdateDailyCoinRewardAdsUI() {
    for (;;) {
        LobbyUIManager* lobby = Lobby();
        // Ends the countdown for good; nothing restarts it except Init.
        if (!lobby) co_return;
        // The scene's manager runs the cooldown down (with the lives clock, so time in the lobby
        // is counted once); this shows it each second.
        const int left = lobby->gameData.curCoinRewardAdCoolTime;
        Button* b = coinRewardAdsBtn.Get();
        if (left <= 0) {
            // Only the first pass after the cooldown ends switches the look; later passes find the
            // button interactable and change nothing.
            if (b && !b->interactable) {
                SetCoinAdLook(true);
                if (Text* t = coinRewardAdTimerText.Get()) t->SetText(std::to_string(rewardCoinAmount));
            }
        } else if (Text* t = coinRewardAdTimerText.Get()) {
            // Updates the text alone. The waiting colours were already set by SetCoinRewardAdUI
            // when the cooldown began.
            t->SetText(CoolTimeText(left));
        }
        co_await WaitForSeconds(ws);
    }
}

// The press itself grants nothing and starts no cooldown; both happen in the reward callback.
void InGameEnterUI::OnClickCoinRewardAds() {
    Ref<InGameEnterUI> self = this;
    AdManager::Instance()->ShowReward(COIN_AD_TYPE, [self] {
        if (InGameEnterUI* p = self.Get()) p->OnCoinRewardAdWatched();
    });
}

void InGameEnterUI::OnCoinRewardAdWatched() {
    LobbyUIManager* lobby = Lobby();
    if (!lobby) return;
    // The coins are stacked first and GainReward then hands out what is stacked, so the order
    // matters.
    if (lobby->StackPackageData) lobby->StackPackageData(PackageData(rewardCoinAmount));
    lobby->GainReward(nullptr);
    // Restarts the cooldown at its full length before the refresh below, which reads this value to
    // choose the look.
    lobby->gameData.curCoinRewardAdCoolTime = lobby->gameData.coinRewardAdCoolTime;
    SetCoinRewardAdUI();
}

// ---------------------------------------------------------------- buttons

void InGameEnterUI::StartLevel() {
    // Runs as the callback given to LoadScene, when the level scene's objects can be found. The
    // play and clear type are set before LoadStage so that they are in place when the stage loads;
    // a missing game manager does not stop the start.
    if (GameManager* gm = World::FindObjectOfType<GameManager>()) {
        gm->playType = PlayType::LobbyStart;
        gm->clearType = ClearType::OneTryClear;
    }
    StageManager* sm = World::FindObjectOfType<StageManager>();
    if (!sm) {
        Log::Warning("InGameEnterUI: no stage manager in the level scene; no stage loads");
        return;
    }
    sm->stageType = eStageType::Normal;
    AnalyticsSystem::EventLog("LevelStart", {"Start_Level", PlayerPrefs::GetInt(PrefKeys::StageIndex, PrefKeys::StageIndexDefault),
                                             "PlayType", PlayType::LobbyStart});
    sm->LoadStage(false, nullptr);
}

// A press needs a lobby that can act and a life to start the level; without a life it offers the
// refill popup instead.
void InGameEnterUI::OnClickPlay() {
    SoundManager::PlaySound("Button");
    LobbyUIManager* lobby = Lobby();
    if (lobby && lobby->CanAct()) {
        if (lobby->gameData.HasHeart()) {
            lobby->UpdateHeartUIData();
            // StartLevel is static and the lambda captures nothing, so the start does not depend
            // on this lobby widget surviving the scene change.
            SceneLoader::Instance()->LoadScene(false, "", "InGame", [] { StartLevel(); });
        } else if (auto* hearts = lobby->GetUI<HeartPayPopup>("HeartPay")) {
            // A refill only refills: the lives fly to the top bar and playing is the next press.
            hearts->ScreenOn(true, POPUP_FADE_SECONDS);
        } else {
            Log::Warning("InGameEnterUI: no popup 'HeartPay'; play without a life does nothing");
        }
    }
    // The room as it stands goes to its file whatever happened.
    if (MetaManager* m = MetaManager::Instance()) m->SaveMetaBuildDatas();
}

// Has two outcomes: a started room opens the selection popup, while an unstarted one, or none at
// all, goes to the meta manager's melt step and opens nothing here.
void InGameEnterUI::OnClickSelectMeta() {
    SoundManager::PlaySound("Button");
    LobbyUIManager* lobby = Lobby();
    MetaManager* m = MetaManager::Instance();
    if (!lobby || !m || !lobby->CanAct()) return;
    RoomSO* room = m->GetCurrentBuildingRoom();
    if (room && room->isBuildStarted) {
        if (PopupScreen* popup = lobby->GetUI("SelectMeta")) popup->ScreenOn(true, POPUP_FADE_SECONDS);
    } else {
        m->MeltWholeMetasExcludePrebuildObjs();
    }
}

void InGameEnterUI::OpenNetworkNotice() {
    LobbyUIManager* lobby = Lobby();
    if (!lobby) return;
    if (auto* confirm = lobby->GetUI<ConfirmPopup>("Confirm")) {
        Ref<ConfirmPopup> c = confirm;
        // Set returns the popup, so it is configured before it is opened; the handler given to it
        // only closes it again.
        confirm->Set(eConfirmRequiredType::Network, [c] {
            if (ConfirmPopup* p = c.Get()) p->ScreenOn(false, POPUP_FADE_SECONDS);
        })->ScreenOn(true, POPUP_FADE_SECONDS);
    }
}

// Returns null both when offline and when the lobby has no popup of that name, but only the
// offline case shows the notice.
PopupScreen* InGameEnterUI::OpenOnline(const std::string& name) {
    if (!Util::IsNetworkConnected()) {
        OpenNetworkNotice();
        return nullptr;
    }
    LobbyUIManager* lobby = Lobby();
    PopupScreen* popup = lobby ? lobby->GetUI(name) : nullptr;
    if (popup) popup->ScreenOn(true, POPUP_FADE_SECONDS);
    return popup;
}

// Buttons missing from the template are skipped one by one, so a layout may leave some out.
void InGameEnterUI::InitOnclickActions() {
    Ref<InGameEnterUI> self = this;
    auto on = [self](const Ref<Button>& button, void (InGameEnterUI::*action)()) {
        if (Button* b = button.Get()) b->onClick += [self, action] {
            if (InGameEnterUI* p = self.Get()) (p->*action)();
        };
    };
    on(playBtn, &InGameEnterUI::OnClickPlay);
    on(selectMetaBtn, &InGameEnterUI::OnClickSelectMeta);
    on(coinRewardAdsBtn, &InGameEnterUI::OnClickCoinRewardAds);

    // The popup name is captured as a bare pointer and read at each press, so it has to be a
    // string that lives on, such as the literals passed below.
    auto open = [self](const Ref<Button>& button, const char* popup, bool sound, bool online) {
        if (Button* b = button.Get()) b->onClick += [self, popup, sound, online] {
            InGameEnterUI* p = self.Get();
            if (!p) return;
            if (sound) SoundManager::PlaySound("Button");
            if (online) {
                p->OpenOnline(popup);
            } else if (LobbyUIManager* lobby = p->Lobby()) {
                if (PopupScreen* s = lobby->GetUI(popup)) s->ScreenOn(true, POPUP_FADE_SECONDS);
            }
        };
    };
    // The only one of these four that opens without a network connection.
    open(rouletteBtn, "Roulette", true, false);
    open(piggyBankBtn, "PiggyBank", true, true);
    open(noAdsBtn, "NoAds", true, true);
    // Plays no click sound from here, unlike the three above.
    open(endlessGiftBtn, "EndlessGift", false, true);

    if (Button* b = starterPackBtn.Get()) b->onClick += [self] {
        InGameEnterUI* p = self.Get();
        if (!p) return;
        if (!Util::IsNetworkConnected()) {
            p->OpenNetworkNotice();
            return;
        }
        LobbyUIManager* lobby = p->Lobby();
        auto* starter = lobby ? lobby->GetUI<StarterPackPopup>(StarterPackPopup::NAME) : nullptr;
        if (!starter) return;
        Ref<LobbyUIManager> owner = lobby;
        // What the pack granted flies in once it closes (after whatever the popup already waits for).
        starter->callback = [owner, before = std::move(starter->callback)] {
            if (before) before();
            if (LobbyUIManager* l = owner.Get()) l->GainReward(nullptr);
        };
        // Opened only after the callback is in place, so closing the popup at once still hands out
        // the reward.
        starter->Set()->ScreenOn(true, POPUP_FADE_SECONDS);
    };

    if (Button* b = crossPromotionBtn.Get()) b->onClick += [self] {
        InGameEnterUI* p = self.Get();
        if (!p) return;
        LobbyUIManager* lobby = p->Lobby();
        // Logged before the network check in OpenOnline, so a press made offline counts too.
        // Without a lobby the install day is sent as 0.
        AnalyticsSystem::EventLog("PromotionIconClick",
                                  {"Level", PlayerPrefs::GetInt(PrefKeys::StageIndex, PrefKeys::StageIndexDefaultForCrossPromotion),
                                   "InstallDay", lobby ? lobby->gameData.GetFlowedDayFromFirstInstall() : 0});
        p->OpenOnline("CrossPromotion");
    };
}

// ---------------------------------------------------------------- hooks

void InGameEnterUI::InitActions() {
    LobbyUIManager* lobby = Lobby();
    if (!lobby) return;
    Ref<InGameEnterUI> self = this;
    // The top bar may hold the handler already; both run.
    std::function<void(eRewardType, bool)> before = lobby->FocusItemUI;
    // The earlier handler is copied into the new one and runs first; assigning without it would
    // silence whoever had registered before.
    lobby->FocusItemUI = [before, self](eRewardType type, bool on) {
        if (before) before(type, on);
        if (InGameEnterUI* p = self.Get()) p->FocusPlayButton(on);
    };
    // Replaces any earlier handler outright, unlike FocusItemUI above.
    lobby->UpdateStarterPackUI = [self](bool on) {
        if (InGameEnterUI* p = self.Get()) p->ShowStarterPackButton(on);
    };
    _purchaseSub = lobby->OnPurchase.Subscribe([self] {
        InGameEnterUI* p = self.Get();
        LobbyUIManager* l = p ? p->Lobby() : nullptr;
        if (!l) return;
        if (Text* t = p->stackedCoinText.Get()) t->SetText(std::to_string(l->gameData.stackedCoin));
    });
}

// Lifts the play button to the lobby's root canvas while items are in focus, then returns it to
// its old parent and place. The remembered parent doubles as the sign that the button is away from
// home.
void InGameEnterUI::FocusPlayButton(bool on) {
    Button* play = playBtn.Get();
    LobbyUIManager* lobby = Lobby();
    if (!play || !lobby) return;
    Transform* t = play->transform();
    if (on) {
        Transform* root = lobby->RootCvs();
        // A second call with on must stop here; otherwise the root itself would be stored as home
        // and the button could not find its way back.
        if (!root || t->parent() == root) return;
        _playBtnParent = t->parent();
        // Read before the move, since the index refers to the old parent's children.
        _playBtnSibling = t->GetSiblingIndex();
        t->SetParent(root, true);
        t->SetAsLastSibling();  // above the other lobby widgets while boosters fly to it
    } else if (Transform* home = _playBtnParent.Get()) {
        t->SetParent(home, true);
        // Must follow the change of parent, because the index only has meaning among the old
        // siblings.
        t->SetSiblingIndex(_playBtnSibling);
        _playBtnParent = nullptr;
    }
}

void InGameEnterUI::ShowStarterPackButton(bool on) {
    Button* b = starterPackBtn.Get();
    if (!b) return;
    Transform* t = b->transform();
    // Stops a shrink still under way, whose completion could otherwise switch off a button that
    // was just shown again.
    TweenManager::KillTarget(t);
    if (on) {
        // Activated before the tween so the growth can be seen; in the other direction the object
        // is switched off only when the shrink has finished.
        b->gameObject()->SetActive(true);
        Tweens::Scale(t, 1.0f, STARTER_PACK_SCALE_SECONDS);
    } else {
        Ref<GameObject> go = b->gameObject();
        Tweens::Scale(t, 0.0f, STARTER_PACK_SCALE_SECONDS).OnComplete([go] {
            if (GameObject* g = go.Get()) g->SetActive(false);
        });
    }
}
