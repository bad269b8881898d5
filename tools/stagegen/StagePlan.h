#pragma once
// One stage folder to write: where it goes, its sub-stages and how sure the bot must be.
#include "SubStagePlan.h"

#include <cstdint>
#include <string>
#include <vector>

struct StagePlan {
    std::string folder;          // relative to the output root, e.g. "Normal/Stage0007"
    std::string label;           // for the table: "7", "D1 Monday"
    uint64_t seed = 0;
    double minLevelWinRate = 0.97;  // bot clear rate of the whole level (all sub-stages)
    std::vector<SubStagePlan> subStages;
};
