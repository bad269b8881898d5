#pragma once
// Build flags of one variant of a room spot, in the order the room's build file writes them.
#include "serialize/Record.h"

struct MetaBuildData {
    bool isBuilt = false;              // this variant stands at its spot
    bool canBuild = false;             // the spot is unlocked
    bool isListedUp = false;           // the spot has a card in the spot list right now
    bool isDefaultSettingObj = false;  // this variant is the spot's pre-placed piece (catalogue value)

    MetaBuildData() = default;
    MetaBuildData(bool built, bool unlocked, bool defaultSettingObj)
        : isBuilt(built), canBuild(unlocked), isDefaultSettingObj(defaultSettingObj) {}

    bool operator==(const MetaBuildData&) const = default;
};
TN_RECORD(MetaBuildData, isBuilt, canBuild, isListedUp, isDefaultSettingObj)
