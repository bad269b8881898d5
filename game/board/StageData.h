#pragma once
// Authoring-side record of position presets; the game never fills or reads it.
#include "board/VectorRecords.h"
#include "core/Math.h"
#include "serialize/Record.h"

#include <vector>

struct StageData {
    std::vector<std::vector<tn::Vector2>> presetList;
};

TN_RECORD(StageData, presetList)
