#pragma once
#include <string>

namespace tn {

// One text file found by Resources::LoadAllText.
struct TextAsset {
    std::string name; // file name without extension: "level_01"
    std::string path; // resource path without extension: "levels/level_01"
    std::string text;
};

} // namespace tn
