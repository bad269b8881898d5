#pragma once
// One component of a 2D vector by axis index (0 = x, 1 = y): sliders and scrollbars run along either.
#include "core/Math.h"

namespace tn::detail {

inline float AxisGet(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
inline void AxisPut(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

} // namespace tn::detail
