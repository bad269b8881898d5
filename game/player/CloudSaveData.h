#pragma once
// The cloud copy of the player's progress: the record, the room build files' texts (one per room in
// room order, up to the first room without a file) and the stored stage number.
#include "player/GameData.h"
#include "serialize/Record.h"
#include "common/Serialization.h"

#include <cstdint>
#include <string>

struct CloudSaveData {
    GameData gameData;
    Serialization<std::string> metaBuildDatas;
    int32_t myLevel = 0;
};

TN_RECORD(CloudSaveData, gameData, metaBuildDatas, myLevel)
