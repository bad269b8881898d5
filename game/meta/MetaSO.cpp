/*
 * Builds one MetaSO from a parsed JSON asset. FromJson reads the members one after another through
 * MetaSOReadMember and gives up at the first of the wrong kind, so the reason names that member.
 * The resource name comes from the caller, not from the JSON.
 */
#include "meta/MetaSO.h"

#include "serialize/JsonUtility.h"

#include <fmt/format.h>

namespace {

// One member into `field`; absent members keep their value, a member of the wrong kind fails.
template <typename T> bool MetaSOReadMember(const tn::Json& json, const char* name, T& field, std::string* why) {
    const auto member = json.find(name);
    if (member == json.end()) return true;
    if (tn::JsonUtility::FromJsonValueOverwrite(*member, field)) return true;
    if (why) *why = fmt::format("\"{}\" has the wrong kind", name);
    return false;
}

} // namespace

std::optional<MetaSO> MetaSO::FromJson(const tn::Json& json, const std::string& resourceName, std::string* why) {
    if (!json.is_object()) {
        if (why) *why = "it is not a JSON object";
        return std::nullopt;
    }
    MetaSO meta;
    meta.resourceName = resourceName;
    // Read into a plain value first, because MetaSO holds its flags behind a shared pointer.
    MetaBuildData flags;
    if (!MetaSOReadMember(json, "id", meta.id, why) || !MetaSOReadMember(json, "minLevel", meta.minLevel, why) ||
        !MetaSOReadMember(json, "key", meta.key, why) || !MetaSOReadMember(json, "metaMesh", meta.metaMesh, why) ||
        !MetaSOReadMember(json, "metaPrefab", meta.metaPrefab, why) ||
        !MetaSOReadMember(json, "buildData", flags, why) ||
        !MetaSOReadMember(json, "childMetaKeyList", meta.childMetaKeyList, why) ||
        !MetaSOReadMember(json, "piece", meta.piece, why))
        return std::nullopt;
    // A fresh record for each parse: two parses of the same asset share no flags, while copies of
    // this result do.
    meta.buildData = std::make_shared<MetaBuildData>(flags);
    return meta;
}
