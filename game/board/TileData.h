#pragma once
// One tile of a sub-stage, as the stage file holds it (fields in file key order). Owned by the
// loaded sub-stage; the tile object that shows it refers to it.
#include "board/TileKey.h"
#include "board/VectorRecords.h"
#include "board/eCharacteristic.h"
#include "board/eSpecialTile.h"
#include "board/eTile.h"
#include "core/Math.h"
#include "serialize/Record.h"

#include <cstdint>
#include <vector>

struct TileData {
    tn::Vector2 pos{0, 0};
    TileKey pairKey;                  // a Chained tile's partner
    int32_t layer = 0;                // x3 once loaded; keys keep the file value
    bool isPosLocked_Type = false;    // true: keeps its kind through the load shuffle
    bool isPosLocked_Characteristic = false;  // authoring only
    eCharacteristic eChar = eCharacteristic::None;
    eTile eType = eTile::None;
    eSpecialTile eSpecialType = eSpecialTile::None;
    tn::Color pairColor{0, 0, 0, 0};  // authoring only
    std::vector<TileKey> relatedTileKeyList;  // Locked tiles this one unlocks when taken

    TileData() = default;
    TileData(tn::Vector2 pos_, TileKey pairKey_, int32_t orderLayer, bool isPosLocked, eTile eType_,
             eSpecialTile eSpecialType_, tn::Color pairColor_)
        : pos(pos_),
          pairKey(pairKey_),
          layer(orderLayer),
          isPosLocked_Type(isPosLocked),
          eType(eType_),
          eSpecialType(eSpecialType_),
          pairColor(pairColor_) {}
};

TN_RECORD(TileData, pos, pairKey, layer, isPosLocked_Type, isPosLocked_Characteristic, eChar, eType, eSpecialType,
          pairColor, relatedTileKeyList)
