#pragma once
// One board cell in half-tile units (ix = 2x, iy = 2y), so every position is exact.
struct LayoutCell {
    int ix = 0, iy = 0, layer = 0;
    float x() const { return static_cast<float>(ix) * 0.5f; }
    float y() const { return static_cast<float>(iy) * 0.5f; }
};
