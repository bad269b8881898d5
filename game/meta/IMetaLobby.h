#pragma once
// What the room pieces need from the lobby scene, which sits above this folder: the lobby plugs
// its answer into Uplink<IMetaLobby> when it is created (it reads as empty once the lobby goes), and
// this folder reaches the lobby only through Uplink<IMetaLobby>::Get().
#include "common/Uplink.h"
#include "core/Event.h"

#include <functional>

namespace tn {
class Camera;
class Transform;
} // namespace tn
struct RoomSO;

class IMetaLobby {
public:
    virtual ~IMetaLobby() = default;
    // Parent of built pieces and of the preview of an unstarted room.
    virtual tn::Transform* RoomTrm() = 0;
    // Parent of the pre-placed pieces.
    virtual tn::Transform* DefaultSettingRoomTrm() = 0;
    // The camera that draws the room (build effects are shown at a piece's screen position).
    virtual tn::Camera* RoomCam() = 0;
    virtual void BlockAllInteractForSeconds(float seconds) = 0;
    virtual void SwipePage(int page, bool bPlayedByButton) = 0;

    // --- Asked by the spot list and the variant popup (empty answers outside a lobby that gives them) ---
    // Parent of the variant previews; the room parent stands in when the lobby gives none.
    virtual tn::Transform* PrebuildObjTrm() { return nullptr; }
    // Whether the lobby's main UI takes touches.
    virtual void WholeUIInteractableOn(bool /*on*/) {}
    // Fades the UI that hides while a piece is built out (false) or back in.
    virtual void FadeCvsBuilding(bool /*on*/) {}
    // Raises the lobby's UpdateBuildUIs: the build count or the room changed.
    virtual void RaiseUpdateBuildUIs() {}
    // Hands the room to the build history popup before it opens (its Set); the flag asks for the
    // room reward at its end.
    virtual void SetUpBuildHistory(RoomSO* /*room*/, bool /*bLoadNewRoomAfterShowBuildHistory*/) {}

    // --- Build history and collection (default bodies: a lobby without them plays on) ---
    // The UI that hides while a room's history plays: out (false) or back (true).
    virtual void FadeCvsShowHistory(bool /*on*/) {}
    // The empty picture of `room` behind the pieces (a replayed room's), or of the current room when null.
    virtual void ShowRoomBackdrop(const RoomSO* /*room*/) {}
    // (The main UI's touches: WholeUIInteractableOn above.)
    // Runs `handler` whenever the build count or the room changes; the token ends it (0: nothing).
    virtual tn::EventToken SubscribeUpdateBuildUIs(std::function<void()> /*handler*/) { return 0; }
    virtual void UnsubscribeUpdateBuildUIs(tn::EventToken /*token*/) {}
};
