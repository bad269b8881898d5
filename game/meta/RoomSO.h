#pragma once
// A room of the house, as read from "Room/<room name>"; the manager keeps one working copy per room.
#include "meta/MetaBuildData.h"
#include "serialize/Json.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct RoomSO {
    std::string name;                        // also the build file's name and the folder of its metas
    int index = 0;                           // room number, from 1
    std::vector<std::string> metaNameList;   // the room's spots, in spot order
    bool isBuildStarted = false;             // stored in the build file as isCleaned
    // Build flags of every variant of the room, spot by spot; empty until the room is first saved.
    std::vector<std::shared_ptr<MetaBuildData>> metaBuildDataList;
    std::string backdrop;  // sprite of the empty room

    // A definition from its asset; nullopt (with the reason in *why) when it does not fit.
    static std::optional<RoomSO> FromJson(const tn::Json& json, std::string* why = nullptr);

    // A working copy that shares the build records of this one.
    RoomSO WorkingCopy() const { return *this; }
};
