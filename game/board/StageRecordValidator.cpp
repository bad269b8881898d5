/*
 * Decides whether a parsed sub-stage file may become a board, and stops at the first reason to
 * refuse it. CheckTile tests each record's fields and copies what later passes need into a Record;
 * the small check helpers under it return nothing when a value is fine and a Problem with the
 * field's path when it is not. Only when all records have passed are rules across tiles tested:
 * the count per kind, the keys that must name a tile, and the locks that another tile must open.
 * Unresolved keys produce warnings and do not refuse the file by themselves.
 */
#include "board/StageRecordValidator.h"

#include "board/TileKey.h"
#include "board/eCharacteristic.h"
#include "board/eSpecialTile.h"
#include "board/eTile.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <unordered_map>

using tn::Json;

namespace {

// The first problem of a record: the field's path inside the tile and why it is refused.
struct Problem {
    // Empty when the tile as a whole is wrong; Check then names only the tile's index.
    std::string field;
    std::string why;
};

// A short, printable picture of a value for the log line (never throws on bad text).
std::string Show(const Json& value) {
    // The replace handler matters: by default dump throws on text that is not valid UTF-8, and a
    // log line must not end the load.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    // The result is at most 40 bytes, 37 kept and three dots; a text of exactly 40 stays whole.
    if (text.size() > 40) {
        text.resize(37);
        text.append("...");
    }
    return text;
}

const char* KindName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "a list";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a bool";
    case Json::value_t::number_float: return "a fraction";
    case Json::value_t::binary: return "binary data";
    // Signed and unsigned whole numbers both end up here, apart from number_float, which is named
    // a fraction.
    default: return "a number";
    }
}

std::optional<Problem> Wrong(const std::string& field, const Json& value, const char* wanted) {
    return Problem{field, fmt::format("{} where {} is read", KindName(value), wanted)};
}

// A whole number that fits 32 bits; `out` receives it.
std::optional<Problem> CheckInt(const Json& value, const std::string& field, int64_t& out) {
    // Unsigned has to be tested first, because is_number_integer is true for unsigned values too.
    // Read as int64_t, 18446744073709551615 would turn into -1 and pass the range test below.
    if (value.is_number_unsigned()) {
        const auto v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return Problem{field, fmt::format("{} does not fit a 32-bit integer", v)};
        out = static_cast<int64_t>(v);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return Problem{field, fmt::format("{} does not fit a 32-bit integer", v)};
        out = v;
        return std::nullopt;
    }
    // A number written as 3.0 is parsed as a float and is refused here as a fraction, although its
    // value is whole.
    return Wrong(field, value, "a whole number");
}

// A number that stays finite as a 32-bit float; `out` receives it.
std::optional<Problem> CheckFloat(const Json& value, const std::string& field, float& out) {
    if (!value.is_number()) return Wrong(field, value, "a number");
    const double v = value.get<double>();
    // Both widths are tested: 1e39 is finite as a double but becomes infinite as a 32-bit float,
    // which is what the board stores.
    if (!std::isfinite(v) || !std::isfinite(static_cast<float>(v)))
        return Problem{field, fmt::format("{} is not a finite number", Show(value))};
    out = static_cast<float>(v);
    return std::nullopt;
}

std::optional<Problem> CheckBool(const Json& value, const std::string& field) {
    if (!value.is_boolean()) return Wrong(field, value, "true or false");
    return std::nullopt;
}

// Members of an object named `field`, each through `check(member value, member path)`.
template <typename F>
std::optional<Problem> CheckObject(const Json& value, const std::string& field, std::initializer_list<const char*> names,
                                   F&& check) {
    // Only the listed names are looked at; other members of the object are passed over without a
    // message.
    if (!value.is_object()) return Wrong(field, value, "an object");
    for (const char* name : names) {
        auto it = value.find(name);
        if (it == value.end()) continue;  // a missing member keeps its default
        // Paths grow as checks nest, so a bad number deep inside a key is reported as
        // pairKey.pairPos.x. The first problem ends the walk.
        if (auto p = check(*it, field + "." + name, std::string(name))) return p;
    }
    return std::nullopt;
}

std::optional<Problem> CheckVector(const Json& value, const std::string& field, tn::Vector2& out) {
    return CheckObject(value, field, {"x", "y"}, [&out](const Json& v, const std::string& path, const std::string& name) {
        // A missing axis leaves that part of `out` as the caller set it up.
        return CheckFloat(v, path, name == "x" ? out.x : out.y);
    });
}

std::optional<Problem> CheckKey(const Json& value, const std::string& field, TileKey& out) {
    return CheckObject(value, field, {"pairLayer", "pairPos"},
                       [&out](const Json& v, const std::string& path, const std::string& name) -> std::optional<Problem> {
                           if (name == "pairPos") return CheckVector(v, path, out.pairPos);
                           int64_t layer = 0;
                           if (auto p = CheckInt(v, path, layer)) return p;
                           out.pairLayer = static_cast<int32_t>(layer);
                           return std::nullopt;
                       });
}

// An enumeration member written as its integer value.
template <typename E>
std::optional<Problem> CheckEnum(const Json& value, const std::string& field, const char* what, E& out) {
    int64_t raw = 0;
    if (auto p = CheckInt(value, field, raw)) return p;
    const E e = static_cast<E>(raw);
    // A value is accepted when the enumeration has a name for it, so a new member needs no change
    // here beyond the range quoted in the caller's text. That text completes the sentence, as in
    // "13 is no tile kind (0 to 12)".
    if (EnumName(e).empty()) return Problem{field, fmt::format("{} is {}", raw, what)};
    out = e;
    return std::nullopt;
}

// What the board needs from one record to resolve keys.
struct Record {
    // Position and layer as the file writes them, before the loader scales the layer; keys in the
    // file use the same units.
    TileKey key;
    eTile type = eTile::None;  // the tray's grouping: coin tiles share None
    eCharacteristic eChar = eCharacteristic::None;
    TileKey pairKey;
    std::vector<TileKey> related;
};

// Fills `out` while checking, and returns the first problem found. Absent fields are no problem
// and leave the defaults of Record, so a record without eType counts as None in the pass over
// kinds.
std::optional<Problem> CheckTile(const Json& tile, Record& out) {
    if (!tile.is_object()) return Problem{"", fmt::format("{} where a tile object is read", KindName(tile))};
    if (auto it = tile.find("pos"); it != tile.end()) {
        if (auto p = CheckVector(*it, "pos", out.key.pairPos)) return p;
        // The limit holds for each axis on its own and includes the edge: 1000 and -1000 pass,
        // 1000.5 does not.
        for (const auto& [axis, v] : {std::pair{"pos.x", out.key.pairPos.x}, std::pair{"pos.y", out.key.pairPos.y}})
            if (std::fabs(v) > StageRecordValidator::kMaxDistance)
                return Problem{axis, fmt::format("{} lies beyond {} units", v, StageRecordValidator::kMaxDistance)};
    }
    if (auto it = tile.find("pairKey"); it != tile.end())
        if (auto p = CheckKey(*it, "pairKey", out.pairKey)) return p;
    if (auto it = tile.find("layer"); it != tile.end()) {
        int64_t layer = 0;
        if (auto p = CheckInt(*it, "layer", layer)) return p;
        // The limit works out to 35791394. Drawn at 60 times that plus 2 it gives 2147483642,
        // which fits 32 bits; one layer more would give 2147483702, which does not.
        if (layer > StageRecordValidator::kMaxLayer || layer < -StageRecordValidator::kMaxLayer)
            return Problem{"layer", fmt::format("{} is beyond +-{}; its draw order would overflow", layer,
                                                StageRecordValidator::kMaxLayer)};
        out.key.pairLayer = static_cast<int32_t>(layer);
    }
    for (const char* flag : {"isPosLocked_Type", "isPosLocked_Characteristic"})
        if (auto it = tile.find(flag); it != tile.end())
            if (auto p = CheckBool(*it, flag)) return p;
    if (auto it = tile.find("eChar"); it != tile.end())
        if (auto p = CheckEnum(*it, "eChar", "no obstacle (1, 2 or 4)", out.eChar)) return p;
    if (auto it = tile.find("eType"); it != tile.end())
        if (auto p = CheckEnum(*it, "eType", "no tile kind (0 to 12)", out.type)) return p;
    // Checked but not kept: coin tiles stay under eTile::None in the Record, which is how they are
    // counted.
    eSpecialTile special = eSpecialTile::None;
    if (auto it = tile.find("eSpecialType"); it != tile.end())
        if (auto p = CheckEnum(*it, "eSpecialType", "no special tile (0 or 1)", special)) return p;
    if (auto it = tile.find("pairColor"); it != tile.end()) {
        // The colour only has to consist of finite numbers; the values are dropped and no range is
        // applied.
        float ignored = 0;
        auto p = CheckObject(*it, "pairColor", {"r", "g", "b", "a"},
                             [&ignored](const Json& v, const std::string& path, const std::string&) {
                                 return CheckFloat(v, path, ignored);
                             });
        if (p) return p;
    }
    if (auto it = tile.find("relatedTileKeyList"); it != tile.end()) {
        if (!it->is_array()) return Wrong("relatedTileKeyList", *it, "a list of keys");
        for (size_t k = 0; k < it->size(); ++k) {
            TileKey key;
            if (auto p = CheckKey((*it)[k], fmt::format("relatedTileKeyList[{}]", k), key)) return p;
            // Every key is kept in file order, so the index k in later warnings is the index in
            // the file's list.
            out.related.push_back(key);
        }
    }
    return std::nullopt;
}

std::string ShowKey(const TileKey& key) {
    return fmt::format("(layer {}, x {}, y {})", key.pairLayer, key.pairPos.x, key.pairPos.y);
}

} // namespace

StageRecordValidator::Report StageRecordValidator::Check(const Json& file, const std::string& fileName) {
    Report report;
    // Hands back the report with any warnings gathered so far; callers return it at once, which is
    // why a report carries a single refusal.
    auto refuse = [&](const std::string& where, const std::string& why) {
        report.refusal = fmt::format("sub-stage file '{}' refused: {}: {}", fileName, where, why);
        return report;
    };
    if (!file.is_object()) return refuse("the file", fmt::format("{} where an object is read", KindName(file)));
    auto list = file.find("TileDatas");
    if (list == file.end()) return report;  // no tiles: the loader says so
    if (!list->is_array()) return refuse("field 'TileDatas'", fmt::format("{} where a list of tiles is read", KindName(*list)));

    // records[i] stands for tile i of the file in all passes. The messages depend on that, and it
    // holds because the loader shuffles and sorts its own copy only after this check.
    std::vector<Record> records(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        if (auto p = CheckTile((*list)[i], records[i])) {
            const std::string where =
                p->field.empty() ? fmt::format("tile {}", i) : fmt::format("tile {} field '{}'", i, p->field);
            return refuse(where, p->why);
        }
    }

    // The tray pops three of a kind and nothing else: a kind whose count is not a multiple of three
    // leaves tiles that can never pop, and the sub-stage could never be cleared.
    std::map<eTile, size_t> kinds;
    // Seven tiles of a kind leave one over after two triples and refuse the file; six or nine
    // pass. Shuffling later keeps these counts, so checking them once is enough.
    for (const Record& r : records) ++kinds[r.type];
    for (const auto& [kind, count] : kinds)
        if (count % 3 != 0)
            return refuse(fmt::format("field 'TileDatas' kind {}", EnumName(kind)),
                          fmt::format("{} of the {} tiles, not a multiple of three; the sub-stage could never be cleared",
                                      count, records.size()));

    // Keys resolve through the board's dictionary, exactly as the tiles will look them up.
    std::unordered_map<TileKey, size_t, TileKeyHash> byKey;
    // The map is completed before any lookup because a tile may name one that comes later in the
    // list. Both sides of a comparison went through the same conversion to float, so equal numbers
    // in the file give equal keys.
    for (size_t i = 0; i < records.size(); ++i) byKey.emplace(records[i].key, i);
    std::vector<bool> opened(records.size(), false);
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        for (size_t k = 0; k < r.related.size(); ++k) {
            auto it = byKey.find(r.related[k]);
            if (it == byKey.end()) {
                report.warnings.push_back(fmt::format("sub-stage file '{}': tile {} relatedTileKeyList[{}] {} names no tile; skipped",
                                                      fileName, i, k, ShowKey(r.related[k])));
                continue;
            }
            // A tile that names itself does not count: a locked tile listing its own key would
            // still wait for some other tile.
            if (it->second != i) opened[it->second] = true;
        }
        // pairKey is looked up only for chained tiles; on the others it may name nothing without a
        // warning.
        if (r.eChar == eCharacteristic::Chained && !byKey.contains(r.pairKey))
            report.warnings.push_back(fmt::format("sub-stage file '{}': tile {} pairKey {} names no tile; it plays unchained",
                                                  fileName, i, ShowKey(r.pairKey)));
    }
    // Needs its own loop after all lists have been read, since tile 0 may be opened by a key that
    // stands in tile 5.
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].eChar == eCharacteristic::Locked && !opened[i])
            return refuse(fmt::format("tile {} field 'eChar'", i),
                          fmt::format("Locked, but no other tile's relatedTileKeyList names {}; it could never open",
                                      ShowKey(records[i].key)));
    // Reaching this point means accepted, though warnings may be present; CoLoadTiles logs them
    // and builds the board.
    return report;
}
