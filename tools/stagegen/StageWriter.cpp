/*
 * Builds the stage JSON by appending to a string, then hands it to the file layer. Tiles refer to
 * each other by list index in memory, and ToJson turns each index into a layer-and-position key
 * through AppendKey. Numbers with fractions all go through Float, so their form is the same
 * everywhere.
 */
#include "StageWriter.h"

#include "storage/Files.h"

#include <filesystem>
#include <fmt/format.h>

std::string StageWriter::Float(float value) {
    if (value == 0.0f) value = 0.0f;  // no "-0.0"
    std::string s = fmt::format("{}", value);
    // Whole numbers may come out bare, so "2" becomes "2.0", while "0.5" and "1e+20" stay. The "n"
    // keeps the suffix off "nan" and "inf".
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}

void StageWriter::AppendKey(std::string& out, const StageTile& tile) {
    out += "{\"pairLayer\":";
    out += std::to_string(tile.layer);
    out += ",\"pairPos\":{\"x\":" + Float(tile.x) + ",\"y\":" + Float(tile.y) + "}}";
}

std::string StageWriter::ToJson(const std::vector<StageTile>& tiles) {
    static const StageTile none;  // key of a tile without partner: layer 0, (0, 0)
    std::string out = "{\"TileDatas\":[";
    for (size_t i = 0; i < tiles.size(); ++i) {
        const StageTile& t = tiles[i];
        if (i) out += ',';
        out += "{\"pos\":{\"x\":" + Float(t.x) + ",\"y\":" + Float(t.y) + "}";
        out += ",\"pairKey\":";
        // pair and related must index this same list, as neither is checked against its size; only
        // a negative pair is handled, by writing the key of `none`.
        AppendKey(out, t.pair >= 0 ? tiles[t.pair] : none);
        out += ",\"layer\":" + std::to_string(t.layer);
        out += std::string(",\"isPosLocked_Type\":") + (t.typeLocked ? "true" : "false");
        out += ",\"isPosLocked_Characteristic\":false";
        out += ",\"eChar\":" + std::to_string(t.eChar);
        out += ",\"eType\":" + std::to_string(t.eType);
        out += ",\"eSpecialType\":" + std::to_string(t.special);
        out += ",\"pairColor\":{\"r\":" + Float(t.colorR) + ",\"g\":" + Float(t.colorG) + ",\"b\":" + Float(t.colorB) +
               ",\"a\":" + Float(t.colorA) + "}";
        out += ",\"relatedTileKeyList\":[";
        for (size_t r = 0; r < t.related.size(); ++r) {
            if (r) out += ',';
            AppendKey(out, tiles[t.related[r]]);
        }
        out += "]}";
    }
    out += "]}";
    return out;
}

bool StageWriter::WriteFile(const std::string& path, const std::string& text) {
    // A stage file is either the old one or the whole new one, never half written.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare name such as "1.json" has an empty parent path, so there is no folder to create.
    if (!folder.empty() && !tn::Files::CreateDirectories(folder)) return false;
    return tn::Files::WriteAtomic(path, text);  // says what failed
}
