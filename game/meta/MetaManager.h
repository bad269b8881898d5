#pragma once
// The rooms of the house and their furniture: the catalogue of rooms and spots ("Room/<room>",
// "Meta/<room>/<key>/*"), the build flags of every variant, which spot can be built next, the build
// files, the step from a finished room to the next, and the pieces standing in the lobby's room.
// Survives scene changes; the catalogue is read once per run (again after a cloud restore).
//
// Sections: catalogue | current room | listing | spot choice and building | saving |
// pre-placed pieces | presentation (preview, starting a room).
#include "core/Ref.h"
#include "core/Singleton.h"
#include "levelend/IBuildableRooms.h"
#include "meta/MetaBase.h"
#include "meta/MetaSO.h"
#include "meta/RoomSO.h"
#include "uiframework/IRoomRecords.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tn {
class Transform;
} // namespace tn
class GameData;
class UIManagerBase;

class MetaManager : public tn::Singleton<MetaManager>, public IRoomRecords, public IBuildableRooms {
public:
    static constexpr const char* ROOM_PATH = "Room/";
    static constexpr const char* META_PATH = "Meta/";
    static constexpr float PREVIEW_BLOCK_SECONDS = 2.7f;
    static constexpr float PREVIEW_STEP_SECONDS = 0.05f;
    static constexpr float START_WAIT_SECONDS = 2.6f;
    // Past the wait and the spot list's opening (0.25 s), not the 2.5 s that ended before the listing.
    static constexpr float START_BLOCK_SECONDS = START_WAIT_SECONDS + 0.25f;

    using MetaArray = std::vector<MetaSO>;
    // Spot key -> the spot's variant copies, in spot order.
    using MetaListDict = std::vector<std::pair<std::string, MetaArray>>;

    std::map<std::string, std::shared_ptr<RoomSO>> roomDict;  // room name -> working copy
    MetaListDict metaListDict;                                // the current room, while it is started
    // The room metaListDict was made from. A completed room stays listed until its history closes
    // while roomIndex already names the next one, so the listing, not roomIndex, says whose flags it holds.
    std::string listedRoomName;
    std::vector<tn::Ref<MetaBase>> tempMetaList;              // pieces shown for an unstarted room
    std::vector<tn::Ref<MetaBase>> defaultSettingMetaList;    // its pre-placed pieces
    std::map<std::string, tn::Ref<MetaBase>> metaObjDict;     // spot key -> pre-placed piece of a started room
    std::vector<std::string> roomNameList;
    tn::Ref<tn::Transform> roomTrm;
    tn::Ref<tn::Transform> defaultSettingRoomTrm;
    tn::Ref<MetaBase> replacingMeta;

    // Set while the current room is not started: runs its preview.
    std::function<void()> ShowWholeMetaDissolving;
    // Registered by the home screen; raised at the end of every listing of a started room.
    std::function<void()> ActivateRebuildBtns;
    // Registered by the home screen; raised by the build history.
    std::function<void()> ClearRebuildBtns;

    // --- Catalogue ---
    // Loads the catalogue when no room is loaded yet.
    void SetDatas();
    // Builds every room again from the definitions and the build files (after a cloud restore).
    void ResetDatasAfterLoadDatasFromCloud();
    // Whether the room's definition loaded. One that did not (missing, not JSON, not a room) has no
    // spots in this run and its build file is never saved over.
    bool IsRoomLoaded(const std::string& roomName) const;
    // The definitions of a room's spots, in spot order (empty for a room not in the catalogue).
    const MetaListDict& DefinitionsOf(const std::string& roomName) const;

    // --- Current room ---
    int GetRoomCount() const;
    std::string GetRoomName();
    RoomSO* GetRoom(int roomId);
    RoomSO* GetCurrentBuildingRoom();
    int GetNeedBuildCountPerRoom();
    int GetNeedBuildCountPerRoom(int index);
    // The cached scene UI manager (the player record), taken again when it is gone; null outside scenes.
    UIManagerBase* GetUIManager();

    // --- Listing ---
    // Lists the current room and places its pieces.
    void SetMetaListDict(bool bShowWholeMetaDissolving);
    // Whether the current room is started; prepares (and with the flag runs) the preview if not.
    bool IsRoomBuildStarted(bool bShowWholeMetaDissolving);
    // The variants of a spot of the current listing; null when the listing has no such spot.
    const MetaArray* FindMetas(const std::string& key) const;

    // --- Spot choice and building ---
    // The next spot for the spot list: by the level of its first variant (ties in spot order), the
    // first whose variants are all unbuilt, unlisted and unlocked; nothing when none is left.
    std::optional<MetaArray> GetBuildableMetas() const;
    // Whether some spot is unlocked, unbuilt and open at the next level to play ("StageIndex").
    bool IsBuildableMetaExist() const override;
    MetaArray GetReBuildTargetMetas(const std::string& name) const;
    // Every variant of the spots named, spot by spot.
    MetaArray GetChildMetas(const std::vector<std::string>& keyList) const;
    // The flags of building `target` at its spot: it is built; a rebuild clears the spot's other
    // variants; a first build unlocks every variant of its child spots. Counting is the caller's.
    void BuildMeta(const MetaSO& target, bool isReBuilding);
    // Whether the current room has all its spots built.
    bool IsRoomBuildCompleted(const GameData& data);
    // A complete room that is not the last gives way to the next (builtCountInRoom 0, roomIndex + 1);
    // true when it did.
    bool AdvanceRoomIfCompleted(GameData& data);

    // --- Saving ---
    // Writes the listed room's flags to its own file, and the current room's (when it is another
    // room) from its own records.
    void SaveMetaBuildDatas();

    // --- Pre-placed pieces ---
    void SetReplaceTargetMeta(const std::string& key);
    void ActivateReplacingObj(bool on);
    void RemoveDefaultSettingObj(const std::string& key);
    void ClearDefaultSettingObjs();
    // Drops the subscribers that live in the scene being left.
    void ClearActions();

    // --- Presentation ---
    // The preview of an unstarted room: the first variant of every spot without a pre-placed piece.
    tn::Routine CoShowWholeMetaDissolving(std::vector<MetaSO> buildMetaList);
    // Starts the current room: the preview melts away and the spot list opens.
    void MeltWholeMetasExcludePrebuildObjs();
    // The first time ever, turns the lobby to its daily bonus page.
    void FocusDailyBonusUI();

    // --- What the UI manager asks of the rooms (IRoomRecords) ---
    // A cloud restore wrote the build files back: ResetDatasAfterLoadDatasFromCloud.
    void ResetRoomsAfterCloudLoad() override { ResetDatasAfterLoadDatasFromCloud(); }
    // Every record save: SaveMetaBuildDatas.
    void RecordSaved() override { SaveMetaBuildDatas(); }

protected:
    void Awake() override;
    void OnDestroy() override;
    // Going to the background saves the current room, while a scene is there to have changed it.
    void OnApplicationPause(bool paused) override;

private:
    struct RoomCatalogue {
        RoomSO definition;
        MetaListDict spots;  // the definitions, spot by spot
    };

    void LoadCatalogue();
    void LoadRoomCopies();
    std::shared_ptr<RoomSO> MakeRoomCopy(const RoomCatalogue& catalogue) const;
    // Working copies of a spot's definitions, taking the room list's records from position *p on.
    MetaArray MakeCopies(const RoomSO& room, const std::string& key, size_t& p) const;
    tn::Transform* RoomParent();
    tn::Transform* DefaultSettingParent();
    int RoomIndex();
    tn::Routine CoMeltWholeMetas();

    // False, with one log line per room and run, for a room whose definition did not load.
    bool MaySave(const RoomSO& room);

    std::map<std::string, RoomCatalogue> _catalogue;
    std::set<std::string> _unloadedRooms;    // definitions that did not load in this run
    std::set<std::string> _unsavedReported;  // rooms whose unsaved file was logged
    tn::Ref<UIManagerBase> _uiManager;
    bool _persistent = false;  // false for a duplicate that removed itself
};
