/*
 * Holds the rooms' definitions and build progress, and turns them into the pieces standing in the
 * lobby. LoadCatalogue reads the definitions, and LoadRoomCopies joins them with the build files
 * into roomDict. SetMetaListDict then lists the current room's spots in metaListDict and places
 * their pieces, or shows a preview when the room is not started. Building changes the flags in the
 * listed records, and SaveMetaBuildDatas writes them back in spot and variant order. That flat
 * order links records to variants in loading, listing and saving alike, so it must stay the same
 * in all three.
 */
#include "meta/MetaManager.h"

#include "common/PrefKeys.h"
#include "common/Uplink.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"
#include "meta/IMetaLobby.h"
#include "meta/RoomBuildFile.h"
#include "player/GameData.h"
#include "resources/Resources.h"
#include "serialize/JsonUtility.h"
#include "storage/Files.h"
#include "storage/PlayerPrefs.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "uiframework/PopupScreen.h"
#include "uiframework/UIManagerBase.h"

#include <algorithm>
#include <numeric>

using namespace tn;

namespace {

// DefinitionsOf returns a reference, so an unknown room needs an empty list that outlives the
// call.
const MetaManager::MetaListDict kMetaManagerNoSpots;

// This is true for an empty spot as well; the callers take their spots from MetaManagerByLevel,
// which drops empty ones.
bool MetaManagerAllOf(const MetaManager::MetaArray& metas, bool (*test)(const MetaBuildData&)) {
    return std::all_of(metas.begin(), metas.end(), [test](const MetaSO& m) { return test(*m.buildData); });
}

// Spots in the order the spot list offers them: by their first variant's level, ties in spot order.
std::vector<const MetaManager::MetaArray*> MetaManagerByLevel(const MetaManager::MetaListDict& dict) {
    std::vector<const MetaManager::MetaArray*> spots;
    for (const auto& [key, metas] : dict)
        if (!metas.empty()) spots.push_back(&metas);
    std::stable_sort(spots.begin(), spots.end(),
                     [](const auto* a, const auto* b) { return a->front().minLevel < b->front().minLevel; });
    return spots;
}

void MetaManagerPlaySound(const char* name) {
    if (SoundManager::HasInstance()) SoundManager::Instance()->Play(name);
}

} // namespace

void MetaManager::Awake() {
    // When registration fails, nothing is plugged in and _persistent stays false, so OnDestroy of
    // this instance does not unplug.
    if (!RegisterPersistent()) return;
    _persistent = true;
    // A cloud restore writes the build files back and asks the rooms to be read again; every
    // record save saves the current room with it.
    Uplink<IRoomRecords>::Plug(this, this);
    // The clear screen's mark on its home button: a piece is waiting to be built.
    Uplink<IBuildableRooms>::Plug(this, this);
}

void MetaManager::OnDestroy() {
    if (_persistent) {
        Uplink<IRoomRecords>::Unplug(this);
        Uplink<IBuildableRooms>::Unplug(this);
    }
}

void MetaManager::OnApplicationPause(bool paused) {
    // Saves on entering the pause, not on leaving it. Without a UI manager the room number would
    // fall back to the GameData default, so nothing is saved then.
    if (paused && GetUIManager()) SaveMetaBuildDatas();
}

// --- Catalogue ---

void MetaManager::SetDatas() {
    // A filled roomDict makes later calls do nothing, so progress held in memory is not replaced
    // by the files. ResetDatasAfterLoadDatasFromCloud is the way to force a fresh read.
    if (!roomDict.empty()) return;
    LoadCatalogue();
    LoadRoomCopies();
}

void MetaManager::ResetDatasAfterLoadDatasFromCloud() {
    // The listing goes together with the rooms: if it stayed, the next SaveMetaBuildDatas would
    // write the old listed records over the restored file.
    roomDict.clear();
    // The listed copies hold the records being replaced; the lobby lists the room again.
    metaListDict.clear();
    listedRoomName.clear();
    // The definitions' own records may have been changed through a room never saved: read them afresh.
    LoadCatalogue();
    LoadRoomCopies();
}

bool MetaManager::IsRoomLoaded(const std::string& roomName) const {
    return _catalogue.contains(roomName) && !_unloadedRooms.contains(roomName);
}

const MetaManager::MetaListDict& MetaManager::DefinitionsOf(const std::string& roomName) const {
    const auto it = _catalogue.find(roomName);
    return it == _catalogue.end() ? kMetaManagerNoSpots : it->second.spots;
}

void MetaManager::LoadCatalogue() {
    _catalogue.clear();
    _unloadedRooms.clear();
    _unsavedReported.clear();
    roomNameList = Util::GetRoomNameArray();
    // The room count and the name list may differ in length; the shorter one decides, so the index
    // below stays in range.
    const int count = std::min(GetRoomCount(), static_cast<int>(roomNameList.size()));
    for (int i = 0; i < count; ++i) {
        const std::string& name = roomNameList[static_cast<size_t>(i)];
        const std::optional<Json> json = Resources::LoadJson(ROOM_PATH + name);
        if (!json) {
            Log::Error("room '{}': no definition at '{}{}'; the room has no spots and its build file is kept as it is",
                       name, ROOM_PATH, name);
            // The room still gets a catalogue entry without spots, so LoadRoomCopies makes a copy
            // and GetRoom finds it. The name in _unloadedRooms is what makes MaySave refuse to
            // write its file.
            _unloadedRooms.insert(name);
            RoomCatalogue empty;
            empty.definition.name = name;
            empty.definition.index = i + 1;
            _catalogue[name] = std::move(empty);
            continue;
        }
        std::string why;
        std::optional<RoomSO> room = RoomSO::FromJson(*json, &why);
        RoomCatalogue catalogue;
        if (!room) {
            Log::Error("room '{}': the definition does not fit ({}); the room has no spots and its build file is "
                       "kept as it is",
                       name, why);
            _unloadedRooms.insert(name);
            catalogue.definition.index = i + 1;
        } else {
            catalogue.definition = std::move(*room);
        }
        catalogue.definition.name = name;
        for (const std::string& key : catalogue.definition.metaNameList) {
            MetaArray variants;
            const std::string folder = META_PATH + name + "/" + key;
            // Ordered by resource name, the same on every run: build files match by position.
            for (const TextAsset& asset : Resources::LoadAllText(folder)) {
                std::string error;
                const std::optional<Json> metaJson = JsonUtility::ParseText(asset.text, &error);
                std::optional<MetaSO> meta =
                    metaJson ? MetaSO::FromJson(*metaJson, asset.name, &error) : std::optional<MetaSO>{};
                if (!meta) {
                    Log::Error("room piece '{}': the definition does not fit ({}); skipped", asset.path, error);
                    continue;
                }
                // A pre-placed piece is the spot's stand-in, never a build, or the spot could never be
                // offered nor the room completed; content marked otherwise is read that way.
                if (meta->buildData->isDefaultSettingObj) meta->buildData->isBuilt = false;
                variants.push_back(std::move(*meta));
            }
            if (variants.empty()) Log::Error("room '{}': spot '{}' has no variants under '{}'", name, key, folder);
            // A spot without variants is kept, so the spots stay in the order of metaNameList. It
            // adds no records and does not shift the positions of the spots after it.
            catalogue.spots.emplace_back(key, std::move(variants));
        }
        _catalogue[name] = std::move(catalogue);
    }
    // Temporary files of a save that was cut off before its rename; the files themselves are whole.
    if (const std::string dir = RoomBuildFile::Directory(); !dir.empty() && Files::IsDirectory(dir))
        Files::RemoveStaleTemps(dir);
}

// Joins one definition with its build file into the working room kept in roomDict. Stored records
// win over the definition's own, and are matched to the variants by position.
std::shared_ptr<RoomSO> MetaManager::MakeRoomCopy(const RoomCatalogue& catalogue) const {
    auto copy = std::make_shared<RoomSO>(catalogue.definition.WorkingCopy());
    std::vector<int> sizes;
    std::vector<MetaBuildData> definitions;
    for (const auto& [key, variants] : catalogue.spots) {
        // Flattens the spots into one run of records plus the length of each spot. Spots with 3
        // and 2 variants give sizes {3, 2} and five records, the second spot starting at position
        // 3.
        sizes.push_back(static_cast<int>(variants.size()));
        for (const MetaSO& m : variants) definitions.push_back(*m.buildData);
    }
    const RoomBuildFile::LoadResult file = RoomBuildFile::Load(RoomBuildFile::PathFor(copy->name));
    // No spots to match the file to: the room shows as the file says it stands, and the file keeps it.
    if (!IsRoomLoaded(copy->name)) {
        if (file.HasProgress()) copy->isBuildStarted = file.data.isCleaned;
        return copy;
    }
    std::vector<MetaBuildData> stored;
    bool fromFile = false;
    if (file.HasProgress()) {
        copy->isBuildStarted = file.data.isCleaned;
        // The file's records replace the copy's list, which is emptied here and filled again from
        // the matched result further down. If the file holds no entries, the list stays empty and
        // the definitions' records apply.
        stored = file.data.metaBuildDataList.target;
        fromFile = true;
        copy->metaBuildDataList.clear();
    } else {
        for (const auto& record : copy->metaBuildDataList) stored.push_back(*record);
    }
    // An empty list means "the definitions' records"; any other list is matched to the catalogue.
    if (!stored.empty()) {
        bool changed = false;
        std::vector<std::shared_ptr<MetaBuildData>> matched =
            RoomBuildFile::MatchToCatalogue(stored, sizes, definitions, &changed);
        if (changed) {
            // Entries that moved may have lost an unlock: a spot is open when a built variant lists it.
            size_t at = 0;
            // at is the flat position of the current spot's first variant. It grows by the spot's
            // size, also for spots where nothing is built, or the later lookups would read another
            // spot's records.
            for (const auto& [key, variants] : catalogue.spots) {
                for (size_t v = 0; v < variants.size() && at + v < matched.size(); ++v) {
                    if (!matched[at + v]->isBuilt) continue;
                    // childAt walks the same flat order for the children. With sizes {3, 2}, a
                    // built variant that lists the second spot opens positions 3 and 4. Flags are
                    // only switched on here, so unlocks that survived the matching remain.
                    size_t childAt = 0;
                    for (const auto& [childKey, childVariants] : catalogue.spots) {
                        const auto& children = variants[v].childMetaKeyList;
                        if (std::find(children.begin(), children.end(), childKey) != children.end())
                            for (size_t c = 0; c < childVariants.size() && childAt + c < matched.size(); ++c)
                                matched[childAt + c]->canBuild = true;
                        childAt += childVariants.size();
                    }
                }
                at += variants.size();
            }
            Log::Warning("room '{}': {} holds {} build entries for {} variants; matched by position, the rest "
                         "from their definitions",
                         copy->name, fromFile ? "the build file" : "the definition", stored.size(), definitions.size());
        }
        // A definition's own list that already fits is left as it was; a list from the file must
        // be stored even when nothing changed, since the copy's list was cleared above.
        if (changed || fromFile) copy->metaBuildDataList = std::move(matched);
    }
    return copy;
}

void MetaManager::LoadRoomCopies() {
    roomDict.clear();
    for (const auto& name : roomNameList) {
        const auto it = _catalogue.find(name);
        if (it == _catalogue.end()) continue;
        roomDict[name] = MakeRoomCopy(it->second);
    }
}

// --- Current room ---

int MetaManager::GetRoomCount() const { return Util::GetRoomCount(); }

UIManagerBase* MetaManager::GetUIManager() {
    // The found manager is cached, but one that is being destroyed is passed over and searched for
    // again, so a scene change does not leave the old scene's data in use.
    if (UIManagerBase* ui = _uiManager.Get(); ui && !ui->IsDestroying()) return ui;
    _uiManager = World::FindObjectOfType<UIManagerBase>();
    return _uiManager.Get();
}

int MetaManager::RoomIndex() {
    if (UIManagerBase* ui = GetUIManager()) return ui->gameData.roomIndex;
    return GameData{}.roomIndex;
}

std::string MetaManager::GetRoomName() {
    if (roomNameList.empty()) roomNameList = Util::GetRoomNameArray();
    const int count = std::min(GetRoomCount(), static_cast<int>(roomNameList.size()));
    if (count <= 0) return {};
    // Room numbers start at 1 and positions at 0. The clamp keeps odd numbers usable: with 4
    // rooms, room 0 gives the first name and room 9 the fourth.
    const int i = std::clamp(RoomIndex() - 1, 0, count - 1);
    return roomNameList[static_cast<size_t>(i)];
}

RoomSO* MetaManager::GetRoom(int roomId) {
    if (roomNameList.empty()) roomNameList = Util::GetRoomNameArray();
    const int count = std::min(GetRoomCount(), static_cast<int>(roomNameList.size()));
    if (count <= 0) return nullptr;
    // The number is clamped as in GetRoomName, so an out-of-range id yields the first or last room
    // rather than null. Null means that there are no rooms or that they are not loaded yet.
    const auto it = roomDict.find(roomNameList[static_cast<size_t>(std::clamp(roomId - 1, 0, count - 1))]);
    return it == roomDict.end() ? nullptr : it->second.get();
}

RoomSO* MetaManager::GetCurrentBuildingRoom() {
    const auto it = roomDict.find(GetRoomName());
    return it == roomDict.end() ? nullptr : it->second.get();
}

int MetaManager::GetNeedBuildCountPerRoom() {
    const RoomSO* room = GetCurrentBuildingRoom();
    // The need is the number of spots, not of variants, since one variant per spot completes it.
    return room ? static_cast<int>(room->metaNameList.size()) : 0;
}

int MetaManager::GetNeedBuildCountPerRoom(int index) {
    const RoomSO* room = GetRoom(index);
    return room ? static_cast<int>(room->metaNameList.size()) : 0;
}

Transform* MetaManager::RoomParent() {
    // The parent is looked up again once the cached one is gone, as after the lobby was left and
    // entered anew.
    if (!roomTrm)
        if (IMetaLobby* lobby = Uplink<IMetaLobby>::Get()) roomTrm = lobby->RoomTrm();
    return roomTrm.Get();
}

Transform* MetaManager::DefaultSettingParent() {
    if (!defaultSettingRoomTrm)
        if (IMetaLobby* lobby = Uplink<IMetaLobby>::Get()) defaultSettingRoomTrm = lobby->DefaultSettingRoomTrm();
    return defaultSettingRoomTrm.Get();
}

// --- Listing ---

MetaManager::MetaArray MetaManager::MakeCopies(const RoomSO& room, const std::string& key, size_t& p) const {
    // p is the caller's running position in the room's flat record list and moves on by one per
    // record used. Callers therefore start at 0 and go through metaNameList in order, without
    // skipping a spot: after a spot of 3 variants, the next one reads from position 3.
    MetaArray copies;
    const auto catalogue = _catalogue.find(room.name);
    if (catalogue == _catalogue.end()) return copies;
    for (const auto& [spot, variants] : catalogue->second.spots) {
        if (spot != key) continue;
        for (const MetaSO& definition : variants) {
            // The room list matches the catalogue in length (see MakeRoomCopy); past its end, which
            // only a list changed in this run could reach, the definition's record stands.
            if (!room.metaBuildDataList.empty() && p < room.metaBuildDataList.size())
                copies.push_back(definition.WorkingCopy(room.metaBuildDataList[p++]));
            else
                copies.push_back(definition.WorkingCopy());
        }
        break;
    }
    return copies;
}

const MetaManager::MetaArray* MetaManager::FindMetas(const std::string& key) const {
    for (const auto& [spot, metas] : metaListDict)
        if (spot == key) return &metas;
    return nullptr;
}

void MetaManager::SetMetaListDict(bool bShowWholeMetaDissolving) {
    // Clearing these lists drops references and does not destroy the pieces they point at. A
    // caller that wants standing pieces gone destroys them first, as CoMeltWholeMetas does.
    metaListDict.clear();
    listedRoomName.clear();
    metaObjDict.clear();
    tempMetaList.clear();
    defaultSettingMetaList.clear();
    // The pieces listed stand on their own room's picture (a history may have shown another's).
    if (IMetaLobby* lobby = Uplink<IMetaLobby>::Get()) lobby->ShowRoomBackdrop(GetCurrentBuildingRoom());
    // This check does more than answer: for a room not started it places the pre-placed pieces and
    // prepares the preview. The room then stays unlisted, with metaListDict and listedRoomName
    // empty.
    if (!IsRoomBuildStarted(bShowWholeMetaDissolving)) return;
    const RoomSO* room = GetCurrentBuildingRoom();
    if (!room) return;
    size_t p = 0;
    for (const std::string& key : room->metaNameList) {
        MetaArray copies = MakeCopies(*room, key, p);
        // No spot has a card in the spot list at this point, and a flag left on from a stored
        // record would make GetBuildableMetas pass the spot over.
        for (MetaSO& m : copies) m.buildData->isListedUp = false;
        const auto built = std::find_if(copies.begin(), copies.end(), [](const MetaSO& m) { return m.buildData->isBuilt; });
        // At most one piece is placed per spot. A built variant wins; otherwise the pre-placed one
        // stands in and is remembered by key, so that it can be hidden or removed when the spot is
        // built.
        if (built != copies.end()) {
            if (Transform* parent = RoomParent())
                if (MetaBase* piece = MetaBase::Place(*built, parent, key)) piece->Set(false, true, true);
        } else {
            const auto preset = std::find_if(copies.begin(), copies.end(),
                                             [](const MetaSO& m) { return m.buildData->isDefaultSettingObj; });
            if (preset != copies.end())
                if (Transform* parent = DefaultSettingParent())
                    if (MetaBase* piece = MetaBase::Place(*preset, parent, key)) {
                        piece->Set(false, true, true);
                        metaObjDict[key] = piece;
                    }
        }
        metaListDict.emplace_back(key, std::move(copies));
    }
    // SaveMetaBuildDatas needs the name of the room these records belong to, as the current room
    // may have moved on while this one is still listed.
    listedRoomName = room->name;
    if (ActivateRebuildBtns) ActivateRebuildBtns();
}

bool MetaManager::IsRoomBuildStarted(bool bShowWholeMetaDissolving) {
    RoomSO* room = GetCurrentBuildingRoom();
    if (!room) {
        ShowWholeMetaDissolving = nullptr;
        return false;
    }
    if (room->isBuildStarted) {
        ShowWholeMetaDissolving = nullptr;
        return true;
    }
    std::vector<MetaSO> preview;
    size_t p = 0;
    for (const std::string& key : room->metaNameList) {
        // Copies are made for spots that show nothing too, because MakeCopies is what moves p on
        // to the next spot.
        MetaArray copies = MakeCopies(*room, key, p);
        const auto preset = std::find_if(copies.begin(), copies.end(),
                                         [](const MetaSO& m) { return m.buildData->isDefaultSettingObj; });
        if (preset != copies.end()) {
            if (Transform* parent = DefaultSettingParent())
                if (MetaBase* piece = MetaBase::Place(*preset, parent, key)) {
                    piece->Set(false, true, true);
                    // Pre-placed pieces go into both lists, previewed ones into tempMetaList
                    // alone. CoMeltWholeMetas uses the difference to decide which pieces dissolve.
                    defaultSettingMetaList.emplace_back(piece);
                    tempMetaList.emplace_back(piece);
                }
        } else if (!copies.empty()) {
            preview.push_back(copies.front());
        }
    }
    // The stored function may be called much later, so it holds a Ref to the manager and its own
    // copy of the preview list.
    Ref<MetaManager> self = this;
    ShowWholeMetaDissolving = [self, preview] {
        if (MetaManager* m = self.Get()) m->StartRoutine(m->CoShowWholeMetaDissolving(preview));
    };
    if (bShowWholeMetaDissolving) ShowWholeMetaDissolving();
    return false;
}

// --- Spot choice and building ---

std::optional<MetaManager::MetaArray> MetaManager::GetBuildableMetas() const {
    // Returns the spot of lowest level whose variants are all unbuilt, unlocked and without a
    // card. One built variant rules out the whole spot.
    for (const MetaArray* metas : MetaManagerByLevel(metaListDict))
        if (MetaManagerAllOf(*metas, [](const MetaBuildData& f) { return !f.isBuilt && !f.isListedUp && f.canBuild; }))
            return *metas;
    return std::nullopt;
}

bool MetaManager::IsBuildableMetaExist() const {
    // Unlike GetBuildableMetas, this ignores isListedUp, so a spot that already has a card still
    // counts. The level test is strict: a spot with minLevel 5 counts from a stored stage index of
    // 6, not at 5.
    const int stageIndex = PlayerPrefs::GetInt(PrefKeys::StageIndex, 0);
    for (const MetaArray* metas : MetaManagerByLevel(metaListDict))
        if (MetaManagerAllOf(*metas, [](const MetaBuildData& f) { return !f.isBuilt && f.canBuild; }) &&
            metas->front().minLevel < stageIndex)
            return true;
    return false;
}

MetaManager::MetaArray MetaManager::GetReBuildTargetMetas(const std::string& name) const {
    const MetaArray* metas = FindMetas(name);
    return metas ? *metas : MetaArray{};
}

MetaManager::MetaArray MetaManager::GetChildMetas(const std::vector<std::string>& keyList) const {
    MetaArray children;
    for (const std::string& key : keyList)
        if (const MetaArray* metas = FindMetas(key)) children.insert(children.end(), metas->begin(), metas->end());
    return children;
}

void MetaManager::BuildMeta(const MetaSO& target, bool isReBuilding) {
    // Only the flags change here; saving, the build count and the piece itself are left to the
    // caller. The target must carry the listed record, or the change would not reach
    // SaveMetaBuildDatas.
    target.buildData->isBuilt = true;
    if (isReBuilding) {
        // A rebuild swaps the variant within its spot. Records are compared by pointer, so the
        // target's own one keeps its flag while its siblings lose theirs. Child spots were opened
        // by the first build and need no second unlock.
        if (const MetaArray* spot = FindMetas(target.key))
            for (const MetaSO& other : *spot)
                if (other.buildData != target.buildData) other.buildData->isBuilt = false;
        return;
    }
    for (const MetaSO& child : GetChildMetas(target.childMetaKeyList)) child.buildData->canBuild = true;
}

bool MetaManager::IsRoomBuildCompleted(const GameData& data) {
    // A need of 0 means no room or a room without spots; without this test such a room would count
    // as complete at once. The need comes from the UI manager's current room, so data should
    // describe that same room.
    const int need = GetNeedBuildCountPerRoom();
    return need > 0 && data.builtCountInRoom >= need;
}

bool MetaManager::AdvanceRoomIfCompleted(GameData& data) {
    // The last room stays current when complete, and its count is kept. Otherwise the count
    // restarts for the next room: with 5 of 5 built in room 2, data becomes room 3 with 0 built.
    if (!IsRoomBuildCompleted(data) || data.roomIndex >= GetRoomCount()) return false;
    data.builtCountInRoom = 0;
    data.roomIndex += 1;
    return true;
}

// --- Saving ---

bool MetaManager::MaySave(const RoomSO& room) {
    if (IsRoomLoaded(room.name)) return true;
    // Its flags were never matched to spots: what the file holds is the only true copy.
    if (_unsavedReported.insert(room.name).second)
        Log::Warning("room '{}': its definition did not load; its build file is not saved in this run", room.name);
    return false;
}

void MetaManager::SaveMetaBuildDatas() {
    // Up to two files are written: the listed room from metaListDict, then the current room if it
    // is a different one. Both are needed just after an advance, when the finished room is still
    // listed.
    RoomSO* listed = nullptr;
    if (!metaListDict.empty())
        if (const auto it = roomDict.find(listedRoomName); it != roomDict.end()) listed = it->second.get();
    if (listed && MaySave(*listed)) {
        RoomBuildData file;
        file.isCleaned = listed->isBuildStarted;
        std::vector<std::shared_ptr<MetaBuildData>> records;
        for (const auto& [key, metas] : metaListDict)
            for (const MetaSO& m : metas) {
                records.push_back(m.buildData);
                file.metaBuildDataList.target.push_back(*m.buildData);
            }
        // The room takes over the listed records, so a later listing or a save without a listing
        // starts from the same flags as the file.
        listed->metaBuildDataList = std::move(records);
        RoomBuildFile::Save(RoomBuildFile::PathFor(listed->name), file);
    }
    RoomSO* room = GetCurrentBuildingRoom();
    if (!room || room == listed || !MaySave(*room)) return;
    // Not listed (a pause before the lobby lists it, right after a cloud restore, or the next room
    // while the finished one is still listed): its own records are its progress.
    RoomBuildData file;
    file.isCleaned = room->isBuildStarted;
    for (const auto& record : room->metaBuildDataList) file.metaBuildDataList.target.push_back(*record);
    RoomBuildFile::Save(RoomBuildFile::PathFor(room->name), file);
}

// --- Pre-placed pieces ---

void MetaManager::SetReplaceTargetMeta(const std::string& key) {
    const auto it = metaObjDict.find(key);
    // A key without a pre-placed piece clears replacingMeta, so that the calls to
    // ActivateReplacingObj that follow do nothing instead of acting on the previous target.
    replacingMeta = it == metaObjDict.end() ? nullptr : it->second.Get();
    ActivateReplacingObj(false);
}

void MetaManager::ActivateReplacingObj(bool on) {
    MetaBase* piece = replacingMeta.Get();
    if (!piece) return;
    if (!on) {
        piece->gameObject()->SetActive(false);
        piece->SetShadowsOn(false);
        return;
    }
    // The piece must be active before its routine is started. Shadows come back in the callback,
    // once the dissolve has ended, so that no full shadow falls from a piece still half visible.
    piece->gameObject()->SetActive(true);
    Ref<MetaBase> shown = piece;
    piece->StartRoutine(piece->CoDissolve(true, false, [shown] {
        if (MetaBase* p = shown.Get()) p->SetShadowsOn(true);
    }, false));
}

void MetaManager::RemoveDefaultSettingObj(const std::string& key) {
    const auto it = metaObjDict.find(key);
    if (it == metaObjDict.end()) return;
    // The piece may be gone already, yet its entry is erased all the same, so the key no longer
    // leads to a dead reference.
    if (MetaBase* piece = it->second.Get()) Object::Destroy(piece->gameObject());
    metaObjDict.erase(it);
    replacingMeta = nullptr;
}

void MetaManager::ClearDefaultSettingObjs() {
    for (auto& [key, ref] : metaObjDict)
        if (MetaBase* piece = ref.Get()) Object::Destroy(piece->gameObject());
    metaObjDict.clear();
}

void MetaManager::ClearActions() { ActivateRebuildBtns = nullptr; }

// --- Presentation ---

Routine MetaManager::CoShowWholeMetaDissolving(std::vector<MetaSO> buildMetaList) {
    // remaining tracks what is left of the blocked time, so the last wait ends about when touches
    // return. If the block were 5 s and a step 0.5 s, four pieces would leave 3 s to wait.
    float remaining = PREVIEW_BLOCK_SECONDS;
    if (IMetaLobby* lobby = Uplink<IMetaLobby>::Get()) lobby->BlockAllInteractForSeconds(remaining);
    MetaManagerPlaySound("DissolveFalseAllMetas");
    for (const MetaSO& meta : buildMetaList) {
        if (Transform* parent = RoomParent())
            if (MetaBase* piece = MetaBase::Place(meta, parent, meta.key)) {
                piece->Set(true, true, false);
                tempMetaList.emplace_back(piece);
            }
        co_await WaitForSeconds(PREVIEW_STEP_SECONDS);
        remaining -= PREVIEW_STEP_SECONDS;
    }
    if (remaining > 0) co_await WaitForSeconds(remaining);
    FocusDailyBonusUI();
}

void MetaManager::FocusDailyBonusUI() {
    // The stored key makes the swipe happen once per player; its presence counts, not its value.
    if (PlayerPrefs::HasKey(PrefKeys::DailyBonusFocusedCount)) return;
    if (IMetaLobby* lobby = Uplink<IMetaLobby>::Get()) lobby->SwipePage(3, false);
    PlayerPrefs::SetInt(PrefKeys::DailyBonusFocusedCount, 1);
}

void MetaManager::MeltWholeMetasExcludePrebuildObjs() { StartRoutine(CoMeltWholeMetas()); }

Routine MetaManager::CoMeltWholeMetas() {
    // Set before the listing below, since SetMetaListDict stops at a room that is not started and
    // would show the preview again.
    if (RoomSO* room = GetCurrentBuildingRoom()) room->isBuildStarted = true;
    // Touches stay blocked until the room is listed and its spot list opens: a press in between
    // would open an empty spot list.
    if (IMetaLobby* lobby = Uplink<IMetaLobby>::Get()) lobby->BlockAllInteractForSeconds(START_BLOCK_SECONDS);
    // Takes the pre-placed pieces out of tempMetaList, leaving the previewed ones. If P1 is
    // pre-placed and A and B are previews, A and B dissolve while P1 stays solid.
    std::vector<Ref<MetaBase>> preview;
    for (const Ref<MetaBase>& piece : tempMetaList)
        if (std::find(defaultSettingMetaList.begin(), defaultSettingMetaList.end(), piece) == defaultSettingMetaList.end())
            preview.push_back(piece);
    tempMetaList = preview;
    for (const Ref<MetaBase>& ref : preview)
        if (MetaBase* piece = ref.Get()) {
            // The callback holds a Ref, since the piece may be destroyed some other way before its
            // dissolve ends.
            Ref<MetaBase> gone = piece;
            piece->StartRoutine(piece->CoDissolve(false, false, [gone] {
                if (MetaBase* p = gone.Get()) Object::Destroy(p->gameObject());
            }, false));
        }
    co_await WaitForSeconds(START_WAIT_SECONDS);
    // The pre-placed pieces go right before the listing, which places them anew and records them
    // in metaObjDict. Removing them before the wait would leave their spots bare meanwhile.
    for (const Ref<MetaBase>& ref : defaultSettingMetaList)
        if (MetaBase* piece = ref.Get()) Object::Destroy(piece->gameObject());
    defaultSettingMetaList.clear();
    SetMetaListDict(false);
    // The popup opens last, because its spots come from the listing just made.
    if (UIManagerBase* ui = GetUIManager())
        if (PopupScreen* popup = ui->GetUI("SelectMeta")) popup->ScreenOn(true, 0.25f);
}
