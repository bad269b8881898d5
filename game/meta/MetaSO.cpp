/*
 * Turns one JSON definition into a variant, giving up at the first member that cannot be read, so
 * a caller gets either a completely read record or nothing.
 */
#include "meta/MetaSO.h"

#include "serialize/JsonUtility.h"

std::optional<MetaSO> MetaSO::FromJson(const tn::Json& json, const std::string& resourceName, std::string* why) {
    if (!json.is_object()) {
        if (why) *why = "it is not a JSON object";
        return std::nullopt;
    }
    MetaSO meta;
    meta.resourceName = resourceName;
    MetaBuildData flags;
    const auto read = [&](const char* name, auto& field) {
        return tn::JsonUtility::ReadMember(json, name, field, why);
    };
    if (!read("id", meta.id) || !read("minLevel", meta.minLevel) || !read("key", meta.key) ||
        !read("metaMesh", meta.metaMesh) || !read("metaPrefab", meta.metaPrefab) || !read("buildData", flags) ||
        !read("childMetaKeyList", meta.childMetaKeyList) || !read("piece", meta.piece))
        return std::nullopt;
    // Each parse makes its own flags record; plain copies of the returned variant then share it
    // through the pointer.
    meta.buildData = std::make_shared<MetaBuildData>(flags);
    return meta;
}
