#pragma once
// Where content sits inside a rectangle: text in its label, children in a layout group.
namespace tn {

enum class Alignment {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// 0 left, 0.5 centre, 1 right.
inline float AlignmentX(Alignment a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// 0 top, 0.5 middle, 1 bottom (measured downwards, as text flows).
inline float AlignmentYDown(Alignment a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

} // namespace tn
