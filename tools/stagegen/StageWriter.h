#pragma once
// Stage file text: one compact JSON object {"TileDatas":[...]} with the tile keys in the order
// the game's records declare them; floats always carry a fraction ("1.0"), integers do not.
#include "StageTile.h"

#include <string>
#include <vector>

class StageWriter {
public:
    static std::string ToJson(const std::vector<StageTile>& tiles);
    static std::string Float(float value);

    // Writes `text` to `path`, creating the folders; false (and one log line) on failure.
    static bool WriteFile(const std::string& path, const std::string& text);

private:
    static void AppendKey(std::string& out, const StageTile& tile);
};
