#pragma once
// What a room's build file holds: whether the player has started the room, and the build flags of
// every variant of the room, spot by spot and variant by variant.
#include "common/Serialization.h"
#include "meta/MetaBuildData.h"
#include "serialize/Record.h"

struct RoomBuildData {
    bool isCleaned = false;  // the room's isBuildStarted
    Serialization<MetaBuildData> metaBuildDataList;
};
TN_RECORD(RoomBuildData, isCleaned, metaBuildDataList)
