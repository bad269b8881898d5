#include "meta/RoomUI.h"

#include "core/Log.h"
#include "meta/IMetaLobby.h"
#include "meta/ShowBuildHistoryPopup.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "render/Sprite.h"
#include "uiframework/UIManagerBase.h"

#include <fmt/format.h>

using namespace tn;

void RoomUI::Init(const RoomSO& roomData, int curProgress, bool isUnLockedRoom) {
    _room = roomData;
    // Init may run again on the same card; a second subscription would handle each press twice.
    if (Button* btn = showBuildProgressBtn.Get(); btn && !_buttonHooked) {
        _buttonHooked = true;
        Ref<RoomUI> self = this;
        btn->onClick += [self] {
            if (RoomUI* card = self.Get()) card->OnHistoryPressed();
        };
    }
    // Set before ShowProgress below, which divides by it.
    _maxProgess = static_cast<int>(roomData.metaNameList.size());
    if (Image* img = roomImage.Get()) img->sprite = Sprite::Load(PICTURE_PATH + roomData.name);
    ShowProgress(curProgress);
    if (Image* lock = lockImage.Get()) lock->gameObject()->SetActive(!isUnLockedRoom);
    Ref<Text> name = roomNameText;
    // Room index 3 gives the key "public_3_roomName". The callback holds a reference to the label
    // and checks it, in case the label is gone by then.
    Util::SetText_Localized(fmt::format(fmt::runtime(NAME_KEY), roomData.index), [name](const std::string& text) {
        if (Text* t = name.Get()) t->SetText(text);
    });
}

void RoomUI::OnHistoryPressed() {
    // The history shows the first built variant of every spot: only a finished room has one.
    if (!IsComplete() || IsLocked()) return;
    UIManagerBase* ui = UIManagerBase::SceneUIManager();
    if (!ui || ui->IsAnyActing()) return;
    SoundManager::PlaySound("Button");
    ShowBuildHistoryPopup* history = ui->GetUI<ShowBuildHistoryPopup>(ShowBuildHistoryPopup::NAME);
    if (!history) {
        Log::Warning("collection: no \"{}\" popup; the history of '{}' is not shown", ShowBuildHistoryPopup::NAME,
                     _room.name);
        return;
    }
    // The collection's list (and the whole main UI) stands over the room the history rebuilds: it
    // steps aside while the history plays and comes back when it closes.
    if (IMetaLobby* lobby = Uplink<IMetaLobby>::Get()) {
        lobby->FadeCvsBuilding(false);
        // Its pieces on its own picture; listing the current room again on close puts that one back.
        lobby->ShowRoomBackdrop(&_room);
    }
    history->callback = [before = std::move(history->callback)] {
        if (before) before();
        if (IMetaLobby* lobby = Uplink<IMetaLobby>::Get()) lobby->FadeCvsBuilding(true);
    };
    history->Set(_room, false)->ScreenOn(true, 0.25f);
}

void RoomUI::UpdateUI(int curProgress) {
    if (curProgress == 0) UnLock();
    ShowProgress(curProgress);
}

void RoomUI::UnLock() {
    if (Image* lock = lockImage.Get()) lock->gameObject()->SetActive(false);
}

// A card without a lock image counts as unlocked.
bool RoomUI::IsLocked() const {
    const Image* lock = lockImage.Get();
    return lock && lock->gameObject()->activeSelf();
}

// With 3 of 8 spots built the text is "3/8" and the slider 0.375. A room without spots never
// counts as complete, and its slider stays at 0 instead of dividing by zero.
void RoomUI::ShowProgress(int curProgress) {
    _curProgress = curProgress;
    const bool complete = _maxProgess > 0 && curProgress >= _maxProgess;
    if (GameObject* done = buildCompleteUI.Get()) done->SetActive(complete);
    if (GameObject* building = buildingUI.Get()) building->SetActive(!complete);
    if (Text* t = buildProgressText.Get()) t->SetText(fmt::format("{0}/{1}", curProgress, _maxProgess));
    if (Slider* s = slider.Get())
        s->SetValueWithoutNotify(_maxProgess > 0 ? static_cast<float>(curProgress) / static_cast<float>(_maxProgess) : 0.0f);
}
