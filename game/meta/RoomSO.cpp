/*
 * Builds a room definition from parsed JSON, one member after another; the first member that
 * cannot be read ends the work with nullopt, so a half-filled room never gets out.
 */
#include "meta/RoomSO.h"

#include "serialize/JsonUtility.h"

std::optional<RoomSO> RoomSO::FromJson(const tn::Json& json, std::string* why) {
    if (!json.is_object()) {
        if (why) *why = "it is not a JSON object";
        return std::nullopt;
    }
    RoomSO room;
    std::vector<MetaBuildData> flags;
    const auto read = [&](const char* name, auto& field) {
        return tn::JsonUtility::ReadMember(json, name, field, why);
    };
    if (!read("name", room.name) || !read("index", room.index) || !read("metaNameList", room.metaNameList) ||
        !read("isBuildStarted", room.isBuildStarted) || !read("metaBuildDataList", flags) ||
        !read("backdrop", room.backdrop))
        return std::nullopt;
    // Each record gets its own shared object, which later copies of the room then point to as
    // well.
    for (const MetaBuildData& f : flags) room.metaBuildDataList.push_back(std::make_shared<MetaBuildData>(f));
    return room;
}
