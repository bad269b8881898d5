/*
 * Turns stage JSON into tile lists and rejects a file at its first departure from the expected
 * form, leaving a message in the caller's error string. Read works in two passes: it checks and
 * copies each tile while setting its keys aside, then turns those keys into indices once the whole
 * list is known. ReadStage runs Read over the numbered files of a folder and stops at the first
 * failure. An empty error means success, so both clear the string before their first check.
 */
#include "game/content/StageFileReader.h"

#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;
using ordered = nlohmann::ordered_json;

namespace {

// The order check works because ordered_json keeps keys as the file has them. Comparing sizes
// first keeps the iterator from running past the last key.
bool KeysAre(const ordered& obj, std::initializer_list<const char*> keys) {
    if (!obj.is_object() || obj.size() != keys.size()) return false;
    auto it = obj.begin();
    for (const char* k : keys) {
        if (it.key() != k) return false;
        ++it;
    }
    return true;
}

// JSON 1.0 parses as a float and 1 as an integer, so a coordinate or colour written without a
// fraction is rejected.
bool IsFloat(const ordered& v) { return v.is_number_float(); }
bool IsInt(const ordered& v) { return v.is_number_integer(); }

bool ReadPos(const ordered& v, float& x, float& y) {
    // KeysAre must run first: operator[] on a const object requires the key to exist.
    if (!KeysAre(v, {"x", "y"}) || !IsFloat(v["x"]) || !IsFloat(v["y"])) return false;
    x = v["x"].get<float>();
    y = v["y"].get<float>();
    return true;
}

struct Key {
    int layer = 0;
    float x = 0, y = 0;
};

bool ReadKey(const ordered& v, Key& key) {
    if (!KeysAre(v, {"pairLayer", "pairPos"}) || !IsInt(v["pairLayer"])) return false;
    key.layer = v["pairLayer"].get<int>();
    return ReadPos(v["pairPos"], key.x, key.y);
}

// Linear search that returns the lowest matching index, or -1. Layers must be equal, while x and y
// may each differ by less than 0.00001.
int Resolve(const std::vector<StageTile>& tiles, const Key& key) {
    for (size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i].layer == key.layer && std::abs(tiles[i].x - key.x) < 1e-5f && std::abs(tiles[i].y - key.y) < 1e-5f)
            return static_cast<int>(i);
    return -1;
}

} // namespace

std::vector<StageTile> StageFileReader::Read(const fs::path& file, std::string& error) {
    error.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text yields a discarded value, which the next check
    // has to catch before root is used.
    ordered root = ordered::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !KeysAre(root, {"TileDatas"}) || !root["TileDatas"].is_array()) {
        error = file.string() + ": not a {\"TileDatas\":[...]} object";
        return {};
    }
    std::vector<StageTile> tiles;
    // Keys wait here, in step with tiles by index, because a key may name a tile further down the
    // file.
    std::vector<Key> pairKeys;
    std::vector<std::vector<Key>> relatedKeys;
    int index = 0;
    for (const auto& t : root["TileDatas"]) {
        // Tile numbers in messages start at 0, matching the index used by the second pass.
        const std::string where = fmt::format("{} tile {}", file.string(), index++);
        if (!KeysAre(t, {"pos", "pairKey", "layer", "isPosLocked_Type", "isPosLocked_Characteristic", "eChar", "eType",
                         "eSpecialType", "pairColor", "relatedTileKeyList"})) {
            error = where + ": keys missing or out of order";
            return {};
        }
        StageTile tile;
        Key pair;
        if (!ReadPos(t["pos"], tile.x, tile.y) || !ReadKey(t["pairKey"], pair) || !IsInt(t["layer"]) ||
            !t["isPosLocked_Type"].is_boolean() || !t["isPosLocked_Characteristic"].is_boolean() || !IsInt(t["eChar"]) ||
            !IsInt(t["eType"]) || !IsInt(t["eSpecialType"]) || !t["relatedTileKeyList"].is_array()) {
            error = where + ": a value has the wrong type";
            return {};
        }
        // The colour is checked for form only; its values are not copied into the tile.
        const auto& c = t["pairColor"];
        if (!KeysAre(c, {"r", "g", "b", "a"}) || !IsFloat(c["r"]) || !IsFloat(c["g"]) || !IsFloat(c["b"]) ||
            !IsFloat(c["a"])) {
            error = where + ": pairColor is not four floats r, g, b, a";
            return {};
        }
        tile.layer = t["layer"].get<int>();
        tile.typeLocked = t["isPosLocked_Type"].get<bool>();
        tile.eChar = t["eChar"].get<int>();
        tile.eType = t["eType"].get<int>();
        tile.special = t["eSpecialType"].get<int>();
        if (tile.eChar != 1 && tile.eChar != 2 && tile.eChar != 4) {
            error = where + ": eChar is not 1, 2 or 4";
            return {};
        }
        if (tile.eType < 0 || tile.eType > 12 || (tile.special != 0 && tile.special != 1)) {
            error = where + ": eType outside 0..12 or eSpecialType outside 0..1";
            return {};
        }
        // Both sides must agree: eType 0 with eSpecialType 0 gives true against false, and eType 3
        // with eSpecialType 1 gives false against true, so both are rejected.
        if ((tile.eType == 0) != (tile.special == 1)) {
            error = where + ": a coin tile has eType 0 and only a coin tile has";
            return {};
        }
        std::vector<Key> related;
        for (const auto& k : t["relatedTileKeyList"]) {
            Key key;
            if (!ReadKey(k, key)) {
                error = where + ": a related key is malformed";
                return {};
            }
            related.push_back(key);
        }
        tiles.push_back(tile);
        pairKeys.push_back(pair);
        relatedKeys.push_back(related);
    }
    for (size_t i = 0; i < tiles.size(); ++i) {
        // Only chained tiles get their pairKey resolved. For the others it must be well formed but
        // may name no tile.
        if (tiles[i].eChar == StageTile::CHAR_CHAINED) {
            tiles[i].pair = Resolve(tiles, pairKeys[i]);
            if (tiles[i].pair < 0) {
                error = fmt::format("{} tile {}: pairKey names no tile", file.string(), i);
                return {};
            }
        }
        for (const Key& k : relatedKeys[i]) {
            int r = Resolve(tiles, k);
            if (r < 0) {
                error = fmt::format("{} tile {}: a related key names no tile", file.string(), i);
                return {};
            }
            tiles[i].related.push_back(r);
        }
    }
    return tiles;
}

StageFileReader::Stage StageFileReader::ReadStage(const fs::path& folder, std::string& error) {
    Stage stage;
    stage.folder = folder;
    error.clear();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = folder.string() + " is missing";
        return stage;
    }
    int files = 0;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        (void)e;
        // Every entry counts, whatever its name. With 1.json, 2.json and notes.txt the count is 3,
        // so the missing 3.json reports the stray file.
        ++files;
    }
    for (int k = 1; k <= files; ++k) {
        const fs::path file = folder / fmt::format("{}.json", k);
        if (!fs::exists(file, ec)) {
            error = fmt::format("{}: {} files but no {}.json", folder.string(), files, k);
            return stage;
        }
        auto tiles = Read(file, error);
        // Sub-stages read before the failure stay in the returned stage, so callers must look at
        // error and not at the size.
        if (!error.empty()) return stage;
        stage.subStages.push_back(std::move(tiles));
    }
    if (stage.subStages.empty()) error = folder.string() + " holds no sub-stage";
    return stage;
}

fs::path StageFileReader::NormalFolder(const fs::path& stageData, int stage) {
    return stageData / "Normal" / fmt::format("Stage{:04d}", stage);
}

// Counts folders that hold a 1.json without looking at their numbers, so a gap lowers the count
// but is not reported here. A folder that cannot be opened gives 0.
int StageFileReader::CountNormalStages(const fs::path& stageData) {
    std::error_code ec;
    int n = 0;
    for (const auto& e : fs::directory_iterator(stageData / "Normal", ec))
        if (e.is_directory() && fs::exists(e.path() / "1.json")) ++n;
    return n;
}

const char* StageFileReader::DayName(int day) {
    static const char* names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // The double modulo keeps negative days in range: -1 % 7 is -1, plus 7 is 6, which is
    // Saturday.
    return names[((day % 7) + 7) % 7];
}
