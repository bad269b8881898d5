#pragma once
// Identity of a tile within one sub-stage: its layer and position exactly as the stage file writes
// them. Keys of the board's tile dictionary and of references from one tile to another.
#include "board/VectorRecords.h"
#include "core/Math.h"
#include "serialize/Record.h"

#include <cstddef>
#include <cstdint>

struct TileKey {
    int32_t pairLayer = 0;
    tn::Vector2 pairPos{0, 0};

    TileKey() = default;
    TileKey(int32_t pairLayer_, tn::Vector2 pairPos_) : pairLayer(pairLayer_), pairPos(pairPos_) {}

    // Same layer and positions within 1e-5 (squared distance below 9.9999994e-11).
    bool operator==(const TileKey& other) const;
    // (hash(x) ^ (hash(y) << 2)) + layer, a float hashing to its bit pattern (0.0 and -0.0 to 0).
    int32_t GetHashCode() const;
};

TN_RECORD(TileKey, pairLayer, pairPos)

struct TileKeyHash {
    size_t operator()(const TileKey& key) const { return static_cast<size_t>(static_cast<uint32_t>(key.GetHashCode())); }
};
