#pragma once
// One variant of a room spot, as read from "Meta/<room>/<key>/<resource name>". The working copies
// the manager hands out share their build flags (`buildData`) with the room's list, so a flag set
// through any copy is seen by every holder of the same record.
#include "meta/MetaBuildData.h"
#include "serialize/Json.h"
#include "serialize/Record.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Where the piece stands on the room picture: canvas units of the 1080 x 1920 backdrop, origin at its
// centre, y up; `order` is the drawing order among the room's pieces.
struct MetaPiece {
    std::string sprite;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    int order = 0;
};
TN_RECORD(MetaPiece, sprite, x, y, width, height, order)

struct MetaSO {
    int id = 0;
    int minLevel = 0;  // the spot opens once this is below the next level to play
    std::string key;   // the spot's key, equal to its folder name
    std::string metaMesh;
    std::string metaPrefab;  // template path of the piece
    std::shared_ptr<MetaBuildData> buildData = std::make_shared<MetaBuildData>();
    std::vector<std::string> childMetaKeyList;  // spots that building this variant unlocks
    std::string resourceName;                   // names the variant's picture
    MetaPiece piece;

    // A definition from its asset; nullopt (with the reason in *why) when it is not an object or a
    // member has the wrong kind.
    static std::optional<MetaSO> FromJson(const tn::Json& json, const std::string& resourceName,
                                          std::string* why = nullptr);

    // A working copy: the same build record, its own list of child keys.
    MetaSO WorkingCopy() const { return *this; }
    // The same copy, given the record at the room list's position.
    MetaSO WorkingCopy(std::shared_ptr<MetaBuildData> record) const {
        MetaSO copy = *this;
        copy.buildData = std::move(record);
        return copy;
    }
};
