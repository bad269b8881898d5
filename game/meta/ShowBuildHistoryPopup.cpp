/*
 * Replays how a room was built: it empties the room, puts back the first built variant of each
 * spot step by step, and then offers the exit, after the room reward if one is due. Set has to
 * come before the popup opens, because opening saves the build flags and starts the coroutine that
 * reads them back from the room's file. Closing removes the pieces at once; a second coroutine
 * waits a moment, hands the scene back to the lobby and manager, and only then runs the base
 * close.
 */
#include "meta/ShowBuildHistoryPopup.h"

#include "common/PackageData.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "meta/IMetaLobby.h"
#include "meta/MetaBase.h"
#include "meta/MetaManager.h"
#include "meta/RoomBuildFile.h"
#include "meta/RoomUI.h"
#include "meta/SelectMetaPopup.h"
#include "support/Util.h"
#include "tween/Tween.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"
#include "uiframework/RewardPopup.h"
#include "uiframework/UIManagerBase.h"

#include <fmt/format.h>

#include <memory>
#include <vector>

using namespace tn;

// Keeps a copy of the room, so the caller's object need not outlive the replay, and returns the
// popup so that ScreenOn can be chained to the call.
ShowBuildHistoryPopup* ShowBuildHistoryPopup::Set(const RoomSO& roomSO, bool bLoadNewRoomAfterShowBuildHistory) {
    _roomSO = roomSO;
    _bLoadNewRoomAfterShowBuildHistory = bLoadNewRoomAfterShowBuildHistory;
    return this;
}

void ShowBuildHistoryPopup::Init() { TakeSceneParts(); }

// Runs at Init and again at each opening, and fills in only what is missing. Parts that were not
// there at Init, or a UI manager that is being destroyed, are thus looked up anew.
void ShowBuildHistoryPopup::TakeSceneParts() {
    if (!_uiManager || _uiManager->IsDestroying()) _uiManager = UIManagerBase::SceneUIManager();
    if (!_metaManager) _metaManager = MetaManager::Instance();
    if (IMetaLobby* lobby = Uplink<IMetaLobby>::Get()) {
        if (!_roomTrm) _roomTrm = lobby->RoomTrm();
        if (!_defaultSettingRoomTrm) _defaultSettingRoomTrm = lobby->DefaultSettingRoomTrm();
    }
}

void ShowBuildHistoryPopup::OnPopup() {
    TakeSceneParts();
    IMetaLobby* lobby = Uplink<IMetaLobby>::Get();
    if (UIManagerBase* ui = _uiManager.Get())
        if (auto* list = ui->GetUI<SelectMetaPopup>("SelectMeta")) list->CleanList();
    // No spot stays marked as listed, with or without a spot list in the scene.
    if (MetaManager* meta = _metaManager.Get())
        for (auto& [key, metas] : meta->metaListDict)
            for (MetaSO& m : metas) m.buildData->isListedUp = false;
    if (Button* exit = exitBtn.Get()) {
        // A show tween still running from before would grow the button again and make it pressable
        // in the middle of the replay, so it is stopped before the scale goes to zero.
        TweenManager::KillTarget(exit->transform());
        exit->transform()->SetLocalScale({0, 0, 0});
        exit->interactable = false;
    }
    // After a completion the room number has not advanced yet: this saves the finished room.
    if (MetaManager* meta = _metaManager.Get()) meta->SaveMetaBuildDatas();
    if (lobby) lobby->FadeCvsShowHistory(false);
    if (_roomSO) {
        Ref<Text> name = roomNameText;
        Util::SetText_Localized(fmt::format(fmt::runtime(RoomUI::NAME_KEY), _roomSO->index), [name](const std::string& text) {
            if (Text* t = name.Get()) t->SetText(text);
        });
    }
    // Comes after the save above, since the replay takes its flags from the build file and not
    // from the manager's memory.
    ShowBuildHistory();
}

void ShowBuildHistoryPopup::DestroyChildren(Transform* parent) {
    if (!parent) return;
    // Walks a copy of the child list, so the loop holds even if destroying a child changes the
    // parent's own list.
    for (Transform* child : std::vector<Transform*>(parent->children())) Object::Destroy(child->gameObject());
}

void ShowBuildHistoryPopup::ShowBuildHistory() {
    if (MetaManager* meta = _metaManager.Get()) {
        meta->ClearDefaultSettingObjs();
        if (meta->ClearRebuildBtns) meta->ClearRebuildBtns();
    }
    DestroyChildren(_defaultSettingRoomTrm.Get());
    DestroyChildren(_roomTrm.Get());
    // The preset pieces stay hidden for the whole replay; CoAfterClose shows their parent again.
    if (Transform* preset = _defaultSettingRoomTrm.Get()) preset->gameObject()->SetActive(false);
    _playing = true;
    StartRoutine(CoShowBuildHistory());
}

Routine ShowBuildHistoryPopup::CoShowBuildHistory() {
    if (_roomSO) {
        // The coroutine sleeps between spots, and _roomSO can be replaced by Set or reset by
        // CoAfterClose in the meantime; the local copy keeps the loop on one room.
        const RoomSO room = *_roomSO;
        const RoomBuildFile::LoadResult file = RoomBuildFile::Load(RoomBuildFile::PathFor(room.name));
        if (!file.HasProgress())
            Log::Warning("build history of '{}': no readable build file; nothing to rebuild", room.name);
        const std::vector<MetaBuildData>& records = file.data.metaBuildDataList.target;
        const MetaManager* meta = _metaManager.Get();
        // Runs through the flat record list across all spots. With spots of 3 and 2 variants, the
        // first spot uses records 0 to 2 and the second 3 to 4.
        size_t p = 0;
        for (const std::string& key : room.metaNameList) {
            const MetaManager::MetaArray* variants = nullptr;
            if (meta)
                for (const auto& [spot, defs] : meta->DefinitionsOf(room.name))
                    if (spot == key) variants = &defs;
            // Copies with records of their own: a replay never touches the room's flags.
            const MetaSO* built = nullptr;
            MetaSO shown;
            if (variants)
                for (const MetaSO& definition : *variants) {
                    // A variant beyond the end of the list counts as not built, so with no records
                    // the replay places nothing.
                    const bool isBuilt = p < records.size() && records[p].isBuilt;
                    // Advances for each variant, even after the built one is found, or the next
                    // spot would start at the wrong record. This is also why the copy below reads
                    // p - 1.
                    ++p;
                    if (isBuilt && !built) {
                        shown = definition.WorkingCopy(std::make_shared<MetaBuildData>(records[p - 1]));
                        built = &shown;
                    }
                }
            if (built) {
                if (Transform* parent = _roomTrm.Get())
                    if (MetaBase* piece = MetaBase::Place(*built, parent, key)) piece->Set(true, false, false);
            } else if (file.HasProgress()) {
                Log::Warning("build history of '{}': spot '{}' has no built variant; skipped", room.name, key);
            }
            // The pause follows skipped spots as well, so the length of the replay depends only on
            // the number of spots.
            co_await WaitForSeconds(kStepSeconds);
        }
    }
    co_await WaitForSeconds(kEndWaitSeconds);
    _playing = false;
    RewardPopup* reward = nullptr;
    if (_bLoadNewRoomAfterShowBuildHistory) {
        if (UIManagerBase* ui = _uiManager.Get()) reward = ui->GetUI<RewardPopup>(RewardPopup::NAME);
        if (!reward) Log::Warning("build history: no \"{}\" popup; the room reward is not shown", RewardPopup::NAME);
    }
    // With no reward to show, the exit button appears right away; OnPopup has shrunk and disabled
    // it, so without this call the player could not use it to leave.
    if (!reward) {
        ShowExitButton();
        co_return;
    }
    auto package = std::make_shared<PackageData>(kRoomRewardCoins);
    package->CheckLogGainCoin(kRewardSource);
    // Owed since the build that completed the room.
    reward->Set(package, true, false, true);
    Ref<ShowBuildHistoryPopup> self = this;
    std::function<void()> earlier = std::move(reward->callback);
    // Whatever callback the reward popup already had runs first. The exit button waits for this
    // callback, so it does not appear while the reward is still being shown.
    reward->callback = [earlier, self] {
        if (earlier) earlier();
        if (ShowBuildHistoryPopup* h = self.Get()) h->ShowExitButton();
    };
    reward->ScreenOn(true, 0.25f);
}

void ShowBuildHistoryPopup::ShowExitButton() {
    Button* exit = exitBtn.Get();
    if (!exit) return;
    Ref<Button> button = exit;
    // Grows the button from the zero scale set in OnPopup, and accepts presses only once it has
    // reached full size.
    Tweens::Scale(exit->transform(), 1.0f, kExitShowSeconds).SetEase(Ease::OutBack).OnComplete([button] {
        if (Button* b = button.Get()) b->interactable = true;
    });
}

void ShowBuildHistoryPopup::OnClose() {
    DestroyChildren(_roomTrm.Get());
    // The base close is not called here but at the end of this coroutine, after the delay.
    StartRoutine(CoAfterClose());
}

Routine ShowBuildHistoryPopup::CoAfterClose() {
    co_await WaitForSeconds(kCloseDelaySeconds);
    if (IMetaLobby* lobby = Uplink<IMetaLobby>::Get()) {
        lobby->FadeCvsShowHistory(true);
        lobby->WholeUIInteractableOn(true);
    }
    if (UIManagerBase* ui = _uiManager.Get()) ui->SetIsAnyActing(false, "ShowBuildHistoryPopup::CoAfterClose");
    if (Transform* preset = _defaultSettingRoomTrm.Get()) preset->gameObject()->SetActive(true);
    if (MetaManager* meta = _metaManager.Get()) meta->SetMetaListDict(true);
    // Forgetting the room comes after the scene is restored; an opening without a new Set would
    // then skip the title and the spots.
    _roomSO.reset();
    PopupScreen::OnClose();
}
