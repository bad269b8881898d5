/*
 * Fills a scroll list with room cards and keeps them in step with the build count. InitUis
 * subscribes to the lobby, clears earlier cards, makes new ones from the room definitions and
 * scrolls through FocusBuildingRoom. Later lobby updates arrive in OnUpdateBuildUIs, which
 * refreshes existing cards and makes none. OnDestroy gives the subscription token back.
 */
#include "meta/CollectionUI.h"

#include "core/Log.h"
#include "meta/IMetaLobby.h"
#include "meta/MetaManager.h"
#include "resources/Templates.h"
#include "ui/LayoutGroup.h"
#include "ui/ScrollRect.h"
#include "uiframework/UIManagerBase.h"

#include <algorithm>

using namespace tn;

int CollectionUI::RoomIndex() const {
    if (const UIManagerBase* ui = _uiManager.Get()) return ui->gameData.roomIndex;
    return GameData{}.roomIndex;
}

void CollectionUI::InitUis() {
    _uiManager = UIManagerBase::SceneUIManager();
    _metaManager = MetaManager::Instance();
    MetaManager* meta = _metaManager.Get();
    // _hooked keeps a second InitUis from subscribing again, which would run the handler twice per
    // update. It stays false while no lobby is plugged in, so a later InitUis tries again.
    if (!_hooked)
        if (IMetaLobby* lobby = Uplink<IMetaLobby>::Get()) {
            // The handler holds a Ref instead of the bare pointer, so a call after this component
            // is gone finds null and does nothing.
            Ref<CollectionUI> self = this;
            _updateToken = lobby->SubscribeUpdateBuildUIs([self] {
                if (CollectionUI* c = self.Get()) c->OnUpdateBuildUIs();
            });
            _hooked = true;
        }
    // Set up again (a lobby initialising twice): the earlier cards leave the list at once.
    for (Ref<RoomUI>& card : roomList)
        if (RoomUI* c = card.Get()) {
            c->gameObject()->SetActive(false);
            Object::Destroy(c->gameObject());
        }
    roomList.clear();
    const int roomIndex = RoomIndex();
    const int built = _uiManager ? _uiManager->gameData.builtCountInRoom : 0;
    const int count = meta ? meta->GetRoomCount() : 0;
    for (int r = 1; r <= count; ++r) {
        const RoomSO* room = meta->GetRoom(r);
        GameObject* go = Templates::Instantiate(roomUIPrefab, roomContent.Get());
        RoomUI* card = go ? go->GetComponent<RoomUI>() : nullptr;
        if (!room || !card) {
            Log::Error("collection: no card for room {} (template '{}')", r, roomUIPrefab);
            if (go) Object::Destroy(go);
            continue;
        }
        // Earlier rooms count as fully built and later ones start at 0. With roomIndex 3, rooms 1
        // and 2 get their full need, room 3 gets the running count and room 4 gets 0.
        if (r < roomIndex)
            card->Init(*room, meta->GetNeedBuildCountPerRoom(r), true);
        else if (r == roomIndex)
            card->Init(*room, built, true);
        else
            card->Init(*room, 0, false);
        roomList.emplace_back(card);
    }
    if (GameObject* old = _dummy.Get()) {
        old->SetActive(false);
        Object::Destroy(old);
    }
    if (Templates::Has(dummyRoom)) _dummy = Templates::Instantiate(dummyRoom, roomContent.Get());
    FocusBuildingRoom();
}

void CollectionUI::OnUpdateBuildUIs() {
    const int roomIndex = RoomIndex();
    const int at = roomIndex - 1;
    // Nothing to refresh before the cards exist or when the room number lies outside the list.
    if (at < 0 || at >= static_cast<int>(roomList.size())) return;
    // Rooms behind the current one are finished, whichever order the advance and this update came in.
    if (MetaManager* meta = _metaManager.Get())
        for (int i = 0; i < at; ++i)
            if (RoomUI* card = roomList[static_cast<size_t>(i)].Get())
                if (!card->IsComplete()) card->UpdateUI(meta->GetNeedBuildCountPerRoom(i + 1));
    if (RoomUI* card = roomList[static_cast<size_t>(at)].Get())
        card->UpdateUI(_uiManager ? _uiManager->gameData.builtCountInRoom : 0);
}

float CollectionUI::FocusValue(int cardCount, int roomIndex) {
    // One card: nothing to scroll, the top.
    if (cardCount <= 1) return 1.0f;
    // The bar runs from 1 at the top to 0 at the bottom, d per card. With five cards d is 0.25, so
    // room 3 gives 1 - 0.5 + 0.05 = 0.55, and room 1 gives 1.05, clamped to 1.
    const float d = 1.0f / static_cast<float>(cardCount - 1);
    return std::clamp(1.0f - d * static_cast<float>(roomIndex - 1) + kFocusOffset * d, 0.0f, 1.0f);
}

void CollectionUI::FocusBuildingRoom() {
    const int n = static_cast<int>(roomList.size());
    distValue = n > 1 ? 1.0f / static_cast<float>(n - 1) : 0.0f;
    const float value = FocusValue(n, RoomIndex());
    // The cards are laid out now, so the list knows its length before it scrolls.
    if (Transform* content = roomContent.Get())
        if (auto* layout = content->GetComponent<LayoutGroup>()) layout->LayoutIfChanged();
    if (Scrollbar* bar = vScrollBar.Get()) {
        bar->SetValue(value);
        // Before its first frame the list is not yet tied to its bar: move the list as well.
        if (auto* scroll = bar->gameObject()->GetComponentInParent<ScrollRect>()) scroll->SetVerticalNormalizedPosition(value);
    }
}

void CollectionUI::OnDestroy() {
    if (_hooked)
        if (IMetaLobby* lobby = Uplink<IMetaLobby>::Get()) lobby->UnsubscribeUpdateBuildUIs(_updateToken);
    _hooked = false;
}
