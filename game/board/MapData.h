#pragma once
// The whole content of one stage file: {"TileDatas": [tile, ...]} in file order.
#include "board/TileData.h"
#include "serialize/Record.h"

#include <vector>

struct MapData {
    std::vector<TileData> TileDatas;
};

TN_RECORD(MapData, TileDatas)
