#include "board/TileKey.h"

#include <bit>

namespace {

constexpr float kSquaredTolerance = 9.9999994e-11f;

uint32_t FloatHash(float v) {
    if (v == 0.0f) return 0;  // 0.0 and -0.0 are equal, so they hash alike
    return std::bit_cast<uint32_t>(v);
}

} // namespace

bool TileKey::operator==(const TileKey& other) const {
    if (pairLayer != other.pairLayer) return false;
    const float dx = pairPos.x - other.pairPos.x;
    const float dy = pairPos.y - other.pairPos.y;
    return dx * dx + dy * dy < kSquaredTolerance;
}

int32_t TileKey::GetHashCode() const {
    // 32-bit wrap-around arithmetic, as the hash is defined.
    const uint32_t h = (FloatHash(pairPos.x) ^ (FloatHash(pairPos.y) << 2)) + static_cast<uint32_t>(pairLayer);
    return static_cast<int32_t>(h);
}
