#pragma once
// Reads a committed stage file into the play model's tiles, checking the exact file format on
// the way: key order, value types (floats with a fraction, plain integers), enum ranges, and
// that every pair and related key names a tile of the file.
#include "../../../tools/stagegen/StageTile.h"

#include <filesystem>
#include <string>
#include <vector>

class StageFileReader {
public:
    struct Stage {
        std::filesystem::path folder;
        std::vector<std::vector<StageTile>> subStages;  // file 1 first
    };

    // Empty `error` when the file is well formed.
    static std::vector<StageTile> Read(const std::filesystem::path& file, std::string& error);

    // A stage folder's sub-stage files 1.json .. k.json, read in order; `error` names the
    // first problem (a gap in the numbering, a stray file, a malformed file).
    static Stage ReadStage(const std::filesystem::path& folder, std::string& error);

    // Normal stage n lives in Normal/Stage followed by n padded to four digits.
    static std::filesystem::path NormalFolder(const std::filesystem::path& stageData, int stage);
    static int CountNormalStages(const std::filesystem::path& stageData);
    static const char* DayName(int day);  // 0 = Sunday
};
