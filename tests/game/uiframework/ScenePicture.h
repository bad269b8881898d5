#pragma once
// A frame of the scene read back for the picture tests (RenderPipeline::ReadPixels fills it).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace popuptest {

struct ScenePicture {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    // Rows from the top; RGBA with red in the low byte.
    int R(int x, int y) const { return static_cast<int>(px[static_cast<size_t>(y) * w + x] & 0xFF); }
    int G(int x, int y) const { return static_cast<int>((px[static_cast<size_t>(y) * w + x] >> 8) & 0xFF); }
    int B(int x, int y) const { return static_cast<int>((px[static_cast<size_t>(y) * w + x] >> 16) & 0xFF); }
    int Luma(int x, int y) const { return (R(x, y) * 3 + G(x, y) * 6 + B(x, y)) / 10; }
};

} // namespace popuptest
