#pragma once
// The collection page: a card for every room of the run, in room order, scrolled so that the room
// being built sits a little below the top. Cards are made once per lobby visit and follow the build
// count through the lobby's UpdateBuildUIs.
#include "core/Event.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "meta/RoomUI.h"
#include "ui/Scrollbar.h"
#include "uiframework/InitializeUI.h"

#include <string>
#include <vector>

class MetaManager;
class UIManagerBase;

class CollectionUI : public InitializeUI {
public:
    static constexpr float kFocusOffset = 0.2f;  // cards' share below the top for the current room

    std::vector<tn::Ref<RoomUI>> roomList;          // by room number
    std::string roomUIPrefab = "Objects/RoomUI";    // card template
    std::string dummyRoom = "Objects/DummyRoom";    // placeholder after the last card
    tn::Ref<tn::Transform> roomContent;             // parent of the cards
    tn::Ref<tn::Scrollbar> vScrollBar;
    float distValue = 0;                            // scroll distance between cards

private:
    tn::Ref<UIManagerBase> _uiManager;
    tn::Ref<MetaManager> _metaManager;

public:
    void Init() override { InitUis(); }
    // Scrolls to the room being built.
    void FocusBuildingRoom();
    // The scrollbar value that puts card `roomIndex` (from 1) of `cardCount` near the top.
    static float FocusValue(int cardCount, int roomIndex);

protected:
    void OnDestroy() override;

private:
    void InitUis();
    void OnUpdateBuildUIs();
    int RoomIndex() const;

    tn::Ref<tn::GameObject> _dummy;
    tn::EventToken _updateToken = 0;
    bool _hooked = false;
};
