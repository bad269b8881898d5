/*
 * Builds a RoomSO from a parsed JSON asset, or returns nullopt with a reason. RoomSOReadMember
 * leaves a field at its default when the member is absent, and the chain of reads in FromJson
 * stops at the first member of the wrong kind.
 */
#include "meta/RoomSO.h"

#include "serialize/JsonUtility.h"

#include <fmt/format.h>

namespace {

template <typename T> bool RoomSOReadMember(const tn::Json& json, const char* name, T& field, std::string* why) {
    const auto member = json.find(name);
    if (member == json.end()) return true;
    if (tn::JsonUtility::FromJsonValueOverwrite(*member, field)) return true;
    if (why) *why = fmt::format("\"{}\" has the wrong kind", name);
    return false;
}

} // namespace

std::optional<RoomSO> RoomSO::FromJson(const tn::Json& json, std::string* why) {
    if (!json.is_object()) {
        if (why) *why = "it is not a JSON object";
        return std::nullopt;
    }
    RoomSO room;
    // The JSON holds plain flag records, while the room holds shared pointers, so they are read
    // here first.
    std::vector<MetaBuildData> flags;
    if (!RoomSOReadMember(json, "name", room.name, why) || !RoomSOReadMember(json, "index", room.index, why) ||
        !RoomSOReadMember(json, "metaNameList", room.metaNameList, why) ||
        !RoomSOReadMember(json, "isBuildStarted", room.isBuildStarted, why) ||
        !RoomSOReadMember(json, "metaBuildDataList", flags, why) ||
        !RoomSOReadMember(json, "backdrop", room.backdrop, why))
        return std::nullopt;
    // Order is kept, because a record's place in the list ties it to its variant.
    for (const MetaBuildData& f : flags) room.metaBuildDataList.push_back(std::make_shared<MetaBuildData>(f));
    return room;
}
