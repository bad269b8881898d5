#pragma once
// Checks the text of one sub-stage file before it becomes a board. A record that would load as an
// invisible tile, an untakeable tile, a lock that never opens, an overflowing layer or a kind whose
// tiles cannot all make triples refuses the whole sub-stage; a key that names no tile keeps its
// meaning (skipped, or the chained tile plays unchained) and is only reported.
#include "serialize/Json.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

class StageRecordValidator {
public:
    // A tile lies within this many units of the board's centre.
    static constexpr double kMaxDistance = 1000.0;
    // Loading triples the layer and a tile draws at 20 x that (its overlay 2 above): the largest
    // file layer whose draw order still fits a 32-bit integer.
    static constexpr int32_t kLayerScale = 3;
    static constexpr int32_t kDrawStep = 20;
    static constexpr int32_t kDrawHeadroom = 2;
    static constexpr int32_t kMaxLayer =
        (std::numeric_limits<int32_t>::max() - kDrawHeadroom) / (kLayerScale * kDrawStep);

    struct Report {
        // One line naming the file, the tile's index in TileDatas and the field; none when fine.
        std::optional<std::string> refusal;
        // One line each: file, index and the key that names no tile.
        std::vector<std::string> warnings;
        bool accepted() const { return !refusal; }
    };

    // `file` is the parsed text of the sub-stage, `fileName` names it in every line.
    static Report Check(const tn::Json& file, const std::string& fileName);
};
