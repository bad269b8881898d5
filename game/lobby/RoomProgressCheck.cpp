#include "lobby/RoomProgressCheck.h"

#include "core/Log.h"
#include "meta/MetaManager.h"
#include "meta/RoomSO.h"
#include "player/GameData.h"
#include "player/GameDataFile.h"
#include "uiframework/UIManagerBase.h"

#include <algorithm>

// The flag list is flat: `p` runs across all variants in metaNameList order. With spots of 3 and 2
// variants, the first reads flags 0 to 2 and the second 3 and 4. Positions past the end count as
// not built.
int RoomProgressCheck::BuiltSpots(const MetaManager& meta, const RoomSO& room) {
    const MetaManager::MetaListDict& spots = meta.DefinitionsOf(room.name);
    const bool own = !room.metaBuildDataList.empty();
    size_t p = 0;
    int built = 0;
    for (const std::string& key : room.metaNameList) {
        const auto it = std::find_if(spots.begin(), spots.end(), [&](const auto& s) { return s.first == key; });
        // A listed name without definitions leaves `p` where it is, so it takes up no flags.
        if (it == spots.end()) continue;
        bool any = false;
        for (const MetaSO& variant : it->second) {
            const MetaBuildData* flags = nullptr;
            if (own) flags = p < room.metaBuildDataList.size() ? room.metaBuildDataList[p].get() : nullptr;
            else flags = variant.buildData.get();
            // Advances for every variant, even after a built one; leaving the loop early would
            // shift the flags of all later spots.
            ++p;
            if (flags && flags->isBuilt) any = true;
        }
        if (any) ++built;
    }
    return built;
}

bool RoomProgressCheck::Apply(GameData& data, MetaManager& meta) {
    const int rooms = meta.GetRoomCount();
    if (rooms <= 0 || meta.roomDict.empty()) return false;
    bool changed = false;
    const int index = std::clamp(data.roomIndex, 1, rooms);
    if (index != data.roomIndex) {
        tn::Log::Warning("rooms: the record's room {} is not one of the {} rooms; room {} is current", data.roomIndex,
                     rooms, index);
        data.roomIndex = index;
        changed = true;
    }
    const RoomSO* room = meta.GetRoom(index);
    // A room whose definition did not load has no spots to count: the record keeps its count.
    if (!room || !meta.IsRoomLoaded(room->name)) return changed;
    const int built = room->isBuildStarted ? BuiltSpots(meta, *room) : 0;
    if (built != data.builtCountInRoom) {
        tn::Log::Warning("rooms: the record counts {} built spots in '{}', its room has {}; the room's count is taken",
                     data.builtCountInRoom, room->name, built);
        data.builtCountInRoom = built;
        changed = true;
    }
    return changed;
}

void RoomProgressCheck::AtLobbyEntry(UIManagerBase* ui) {
    if (!MetaManager::HasInstance()) return;
    MetaManager& meta = *MetaManager::Instance();
    if (ui) {
        Apply(ui->gameData, meta);
        return;
    }
    const std::string path = GameDataFile::PathInStorage("/GameData.txt");
    if (path.empty()) return;
    GameDataFile::LoadResult loaded = GameDataFile::Load(path);
    if (loaded.source == GameDataFile::Source::NewAfterOpenError) return;  // unreadable: never saved over
    if (Apply(loaded.data, meta)) GameDataFile::Save(path, loaded.data);
}
