#include "lobby/LobbyUIManager.h"

#include "common/GameStatics.h"
#include "common/PrefKeys.h"
#include "common/GameClock.h"
#include "core/DateTime.h"
#include "core/Log.h"
#include "core/Screen.h"
#include "core/Time.h"
#include "core/World.h"
#include "meta/MetaManager.h"
#include "meta/RoomSO.h"
#include "meta/ShowBuildHistoryPopup.h"
#include "render/Sprite.h"
#include "services/Predefined.h"
#include "storage/PlayerPrefs.h"
#include "support/ResolutionController.h"
#include "support/Util.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"
#include "uiframework/RewardPopup.h"

#include <algorithm>
#include <optional>

using namespace tn;

// A cached manager that is being destroyed is not handed out; the world is searched again instead.
// The result can be null, and then the next call searches once more.
LobbyUIManager* LobbyUIManager::Instance() {
    if (LobbyUIManager* m = _Instance.Get(); m && !m->IsDestroying()) return m;
    _Instance = World::FindObjectOfType<LobbyUIManager>();
    return _Instance.Get();
}

void LobbyUIManager::Awake() {
    UIManagerBase::Awake();
    _Instance = this;
    Uplink<IMetaLobby>::Plug(MetaLobby(), this);
}

void LobbyUIManager::Start() {
    UIManagerBase::Start();
    // Older phones draw the room without shadows.
    roomLightCastsShadows = Util::GetSDKVersion() > SHADOW_API_LEVEL;
}

void LobbyUIManager::OnDestroy() {
    Uplink<IMetaLobby>::Unplug(MetaLobby());
    if (_Instance.Get() == this) _Instance = {};
    if (CanvasGroup* g = cvsGroup_FadeWithBuild.Get()) TweenManager::KillTarget(g);
    if (CanvasGroup* g = cvsGroup_FadeWithShowHistory.Get()) TweenManager::KillTarget(g);
    UIManagerBase::OnDestroy();
}

// ---------------------------------------------------------------- busy flag and set-up

bool LobbyUIManager::CanAct() const { return !IsAnyActing() && Util::PopupCount() == 0; }

float LobbyUIManager::RoomScaleForAspect(float ratio) {
    // Written as a negation so that NaN is caught along with zero and negative ratios. A ratio
    // equal to the authored one gives 1, and half of it gives 0.5.
    if (!(ratio > 0)) return 1;
    return ratio / AUTHORED_ASPECT;
}

void LobbyUIManager::FitRoomParents() {
    if (Screen::height() <= 0) return;
    // Both sizes are cast before dividing: 1080 by 1920 is 0.5625, where whole numbers would give
    // 0. The scale is set, not multiplied, so the call can be repeated.
    const float x = RoomScaleForAspect(static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()));
    for (Transform* t : {roomTrm.Get(), defaultSettingRoomTrm.Get(), prebuildObjTrm.Get()})
        if (t) t->SetLocalScale({x, x, x});
}

void LobbyUIManager::ShowRoomBackdrop(const RoomSO* room) {
    SpriteRenderer* back = roomBackdrop.Get();
    MetaManager* meta = _metaManager.Get();
    if (!room) room = meta ? meta->GetCurrentBuildingRoom() : nullptr;
    if (!back || !room) return;
    if (SpriteRef picture = room->backdrop.empty() ? SpriteRef{} : Sprite::Load(room->backdrop)) back->sprite = picture;
    else Log::Warning("lobby: no picture '{}' for '{}'; the room stands on the paper", room->backdrop, room->name);
}

void LobbyUIManager::CheckRoomBuildCompletedAndCanLoadNextRoom() {
    MetaManager* meta = _metaManager.Get();
    if (!meta) return;
    // The log reads the index after the advance, so the finished room is one lower: a step from 3
    // to 4 reports room 3 complete.
    if (meta->AdvanceRoomIfCompleted(gameData))
        Log::Info("lobby: room {} is complete; room {} is current", gameData.roomIndex - 1, gameData.roomIndex);
}

void LobbyUIManager::CloseLoadingScreenAfterInit(std::function<void()> callback) {
    _initialized = true;
    FitRoomParents();
    _metaManager = MetaManager::Instance();
    CheckRoomBuildCompletedAndCanLoadNextRoom();
    // An unstarted room prepares its preview here; it plays after the opening popups. The listing
    // also puts up the room's empty picture.
    if (MetaManager* meta = _metaManager.Get()) meta->SetMetaListDict(false);
    SetPopupDict();
    if (PopupScreen* history = showBuildHistoryPopup.Get()) popupDict[SHOW_BUILD_HISTORY] = history;
    if (ResolutionController* fit = resolutionController.Get()) fit->ControllUiSize();
    // A widget's Init may add to the list (it is scene content); walk a copy.
    const std::vector<Ref<InitializeUI>> widgets = initUIs;
    for (const Ref<InitializeUI>& ui : widgets)
        if (InitializeUI* w = ui.Get()) w->Init();
    StartRoutine(CoAfterSetUp(std::move(callback)));
}

Routine LobbyUIManager::CoAfterSetUp(std::function<void()> callback) {
    co_await WaitForSeconds(CALLBACK_DELAY_SECONDS);
    if (callback) callback();
    ExposePopups();
}

// ---------------------------------------------------------------- main UI switches

void LobbyUIManager::WholeUIInteractableOn(bool on) {
    // Switches only whether the build group takes touches; its look does not change.
    if (CanvasGroup* g = cvsGroup_FadeWithBuild.Get()) g->blocksRaycasts = on;
}

// Input switches at once while the alpha follows over FADE_SECONDS. The fade starts from the
// current alpha, so turning round at 0.4 goes on from 0.4 without a jump. The old tween is stopped
// first, or two would write the same alpha, and SetTarget is what lets KillTarget find it.
void LobbyUIManager::FadeCvs(CanvasGroup* cvsGroup, bool on) {
    if (!cvsGroup) return;
    cvsGroup->blocksRaycasts = on;
    cvsGroup->interactable = on;
    TweenManager::KillTarget(cvsGroup);
    Tweens::FloatValue(
        cvsGroup, [cvsGroup] { return cvsGroup->alpha(); }, [cvsGroup](float a) { cvsGroup->SetAlpha(a); },
        on ? 1.0f : 0.0f, FADE_SECONDS)
        .SetTarget(cvsGroup);
}

void LobbyUIManager::FadeCvsBuilding(bool on) { FadeCvs(cvsGroup_FadeWithBuild.Get(), on); }

void LobbyUIManager::FadeCvsShowHistory(bool on) { FadeCvs(cvsGroup_FadeWithShowHistory.Get(), on); }

void LobbyUIManager::BlockAllInteractForSeconds(float blockTime) {
    // Blocks that overlap end with the one that ends last.
    _blockUntil = std::max(_blockUntil, Time::time() + static_cast<double>(std::max(blockTime, 0.0f)));
    SetIsAnyActing(true, "LobbyUIManager::BlockAllInteractForSeconds");
    WholeUIInteractableOn(false);
    if (!_blockRoutine) _blockRoutine = StartRoutine(CoBlockAllInteractForSeconds());
}

Routine LobbyUIManager::CoBlockAllInteractForSeconds() {
    while (Time::time() < _blockUntil) co_await NextFrame();
    _blockRoutine = {};
    SetIsAnyActing(false, "LobbyUIManager::CoBlockAllInteractForSeconds");
    WholeUIInteractableOn(true);
    RunPendingSwipe();  // in this frame, so nothing sees the lobby idle before the turn
}

// There is one slot: a request for page 0 while page 2 still waits replaces it, and only page 0 is
// turned to.
void LobbyUIManager::SwipePageWhenFree(int page, bool bPlayedByButton) {
    _pendingSwipePage = page;
    _pendingSwipeByButton = bPlayedByButton;
    if (CanAct()) RunPendingSwipe();
    else if (!_pendingSwipeRoutine) _pendingSwipeRoutine = StartRoutine(CoSwipePageWhenFree());
}

void LobbyUIManager::RunPendingSwipe() {
    if (_pendingSwipePage < 0 || !CanAct()) return;
    const int page = _pendingSwipePage;
    // Emptied before the call, so a request made during the turn is kept, and the other waiting
    // path finds nothing left to do. With no SwipePage set the request is dropped.
    _pendingSwipePage = -1;
    if (SwipePage) SwipePage(page, _pendingSwipeByButton);
}

// Covers waits that no timed block ends, such as an open popup. If the end of a block has turned
// the page already, the last call does nothing.
Routine LobbyUIManager::CoSwipePageWhenFree() {
    while (!CanAct()) co_await NextFrame();
    _pendingSwipeRoutine = {};
    RunPendingSwipe();
}

// ---------------------------------------------------------------- opening popups

void LobbyUIManager::ExposePopups() {
    exposePopupActionQueue.clear();
    // The notice, the cross promotion and the endless gift have no content of their own yet (they
    // come with the engagement popups and the offers); until then their steps stay out of the
    // chain. Each step is whole below, and joins the chain here by one line when its popup is real:
    //   exposePopupActionQueue.push_back([this](std::function<void()> next) { ExposeNoticePopup(next); });
    //   exposePopupActionQueue.push_back([this](std::function<void()> next) { ExposeCrossPromotion(next); });
    //   exposePopupActionQueue.push_back([this](std::function<void()> next) { ExposeEndlessGiftPopup(next); });
    exposePopupActionQueue.push_back([this](std::function<void()> next) { ExposeNoAdsPopup(std::move(next)); });
    RunNextOpeningStep();
}

void LobbyUIManager::RunNextOpeningStep() {
    if (exposePopupActionQueue.empty()) {
        OnCompleteOpeningPopups();
        return;
    }
    // Taken out of the queue before it runs: a step with nothing to show calls its continuation at
    // once, which enters this method again and must find the following step in front. Each step
    // must call the continuation exactly once, or the chain stalls or runs ahead.
    std::function<void(std::function<void()>)> step = std::move(exposePopupActionQueue.front());
    exposePopupActionQueue.pop_front();
    Ref<LobbyUIManager> self = this;
    step([self] {
        if (LobbyUIManager* m = self.Get()) m->RunNextOpeningStep();
    });
}

namespace {
// Opens `name` with `next` run after its own close callback; `next` at once when it is missing.
void LobbyUIManagerOpenThen(PopupScreen* popup, const char* name, std::function<void()> next) {
    if (!popup) {
        Log::Warning("lobby: no popup '{}'; the opening popups go on", name);
        // A missing popup must still continue the chain, or the rewards at its end would never be
        // collected.
        if (next) next();
        return;
    }
    popup->callback = [before = std::move(popup->callback), next = std::move(next)] {
        if (before) before();
        if (next) next();
    };
    popup->ScreenOn(true, LobbyUIManager::POPUP_FADE_SECONDS);
}
} // namespace

void LobbyUIManager::ExposeNoticePopup(std::function<void()> callback) {
    const bool first = PlayerPrefs::GetInt(PrefKeys::LobbyLoadedCount, PrefKeys::LobbyLoadedCountDefault) == 0;
    // When any condition fails the count stays as it is, so a later lobby load in the same launch
    // can still show the notice.
    if (!first || !Predefined::Notice_Enabled || !Util::IsNetworkConnected()) {
        if (callback) callback();
        return;
    }
    // Once per launch: the title puts the count back to 0.
    PlayerPrefs::SetInt(PrefKeys::LobbyLoadedCount, 1);
    LobbyUIManagerOpenThen(GetUI("Notice"), "Notice", std::move(callback));
}

void LobbyUIManager::ExposeCrossPromotion(std::function<void()> callback) {
    const std::optional<DateTime> last = DateTime::Parse(gameData.lastDay);
    if (!last) Log::Warning("lobby: the record's last day '{}' is no date; no cross promotion", gameData.lastDay);
    const DateTime today = GameClock::Today();
    const bool dayPassed = last && (today - last->Date()).TotalDays() > 0;
    const bool firstToday =
        last && last->Date() == today &&
        PlayerPrefs::GetInt(PrefKeys::FirstCrossPromotionOpended, PrefKeys::FirstCrossPromotionOpendedDefault) == 0;
    if (!(dayPassed || firstToday) || !Predefined::CrossPromotion_AutoPopupEnabled || !Util::IsNetworkConnected()) {
        if (callback) callback();
        return;
    }
    PlayerPrefs::SetInt(PrefKeys::FirstCrossPromotionOpended, 1);
    LobbyUIManagerOpenThen(GetUI("CrossPromotion"), "CrossPromotion", std::move(callback));
}

void LobbyUIManager::ExposeEndlessGiftPopup(std::function<void()> callback) {
    // The gift chain's rule comes with the offers; until then no free gift is waiting.
    if (callback) callback();
}

void LobbyUIManager::OnCompleteOpeningPopups() {
    Ref<MetaManager> meta = _metaManager;
    Ref<LobbyUIManager> self = this;
    auto grant = [self, meta] {
        LobbyUIManager* m = self.Get();
        if (!m) return;
        m->GainReward([meta] {
            MetaManager* mm = meta.Get();
            if (mm && mm->ShowWholeMetaDissolving) mm->ShowWholeMetaDissolving();
        });
    };
    // What an earlier run or scene owes (a crash, a quit, a reward shown and not yet taken) is
    // shown first, then flies with everything queued.
    if (CarriedDebt().items.empty()) {
        grant();
        return;
    }
    auto* reward = GetUI<RewardPopup>(RewardPopup::NAME);
    if (!reward) {
        Log::Warning("lobby: no popup '{}'; what is owed is granted without it", RewardPopup::NAME);
        StackOwedPackageData(TakeCarriedDebt());
        grant();
        return;
    }
    auto debt = std::make_shared<PackageData>(TakeCarriedDebt());
    Log::Info("lobby: paying what is still owed ({} lines)", debt->items.size());
    reward->callback = [before = std::move(reward->callback), grant] {
        if (before) before();
        grant();
    };
    // Killing the game while a reward shows must not buy it another double.
    reward->Set(debt, true, true, true)->WithoutDouble()->ScreenOn(true, POPUP_FADE_SECONDS);
}

void LobbyUIManager::MetaLobbyAnswer::SetUpBuildHistory(RoomSO* room, bool bLoadNewRoomAfterShowBuildHistory) {
    // The field is tried first, then the popup table under the same name. Without a popup of the
    // right type, or without a room, nothing happens.
    auto* history = dynamic_cast<ShowBuildHistoryPopup*>(_owner.showBuildHistoryPopup.Get());
    if (!history) history = _owner.GetUI<ShowBuildHistoryPopup>(SHOW_BUILD_HISTORY);
    if (history && room) history->Set(*room, bLoadNewRoomAfterShowBuildHistory);
}

void RegisterLobbyUIManagerStatics() {
    // The static reference outlives any single lobby; emptying it makes the next Instance call
    // search the world again.
    GameStatics::Register("LobbyUIManager::_Instance", [] { LobbyUIManager::_Instance = {}; });
}
