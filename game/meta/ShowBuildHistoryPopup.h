#pragma once
// The build history ("ShowBuildHistory"): the lobby's room is cleared and a room's final state is
// built again spot by spot. After the build that completes a room it ends with the room reward;
// from the collection it is only a replay and changes no build flag. The exit button takes no
// touch until the rebuild (and the reward popup) is over, so the history cannot be left half-way.
// A scene object of the lobby, added to its popups by name.
#include "core/Ref.h"
#include "core/Transform.h"
#include "meta/RoomSO.h"
#include "routine/Routine.h"
#include "ui/Text.h"
#include "uiframework/PopupScreen.h"

#include <optional>
#include <string>

class MetaManager;
class UIManagerBase;

class ShowBuildHistoryPopup : public PopupScreen {
public:
    static constexpr const char* NAME = "ShowBuildHistory";
    static constexpr float kStepSeconds = 0.3f;       // between two spots
    static constexpr float kEndWaitSeconds = 2.2f;    // after the last spot
    static constexpr float kExitShowSeconds = 0.3f;   // the exit button grows back
    static constexpr float kCloseDelaySeconds = 0.05f;
    static constexpr int kRoomRewardCoins = 50;
    static constexpr const char* kRewardSource = "MetaRewardBox";

private:
    std::optional<RoomSO> _roomSO;  // the room to show
    bool _bLoadNewRoomAfterShowBuildHistory = false;  // after a completion: the room reward at the end
    tn::Ref<tn::Transform> _roomTrm;
    tn::Ref<tn::Transform> _defaultSettingRoomTrm;
    tn::Ref<UIManagerBase> _uiManager;
    tn::Ref<MetaManager> _metaManager;

public:
    tn::Ref<tn::Text> roomNameText;  // the room's name on the ribbon

    // The room to show at the next opening (ScreenOn(true, 0.25)), and whether it follows the build
    // that completed it. Returns the popup.
    ShowBuildHistoryPopup* Set(const RoomSO& roomSO, bool bLoadNewRoomAfterShowBuildHistory);
    void Init() override;
    // Clears the lobby's room and starts the rebuild.
    void ShowBuildHistory();
    tn::Routine CoShowBuildHistory();

    // Inspection (tests, the driver).
    const std::optional<RoomSO>& Room() const { return _roomSO; }
    bool IsPlaying() const { return _playing; }

protected:
    void OnPopup() override;
    void OnClose() override;

private:
    void TakeSceneParts();
    void ShowExitButton();
    tn::Routine CoAfterClose();
    static void DestroyChildren(tn::Transform* parent);

    bool _playing = false;
};
