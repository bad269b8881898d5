#pragma once
// One frame of drawing: clear, every camera's sprites, then the interface overlay, then present.
// Screenshots and golden-image checks read the last drawn frame back from here.
#include "core/EngineContext.h"
#include "core/Math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tn {

class RenderPipeline {
public:
    static void RenderFrame();
    // Installed by the interface module: draws every canvas, in canvas sorting order.
    static inline ContextField<std::function<void()>> drawOverlay;
    // Reads the last drawn frame back and writes it as a PNG; false when there is nothing to read.
    static bool SaveScreenshot(const std::string& path);
    // The last drawn frame as straight RGBA8 (R,G,B,A bytes in memory), rows top to bottom.
    static bool ReadPixels(std::vector<uint32_t>& rgba, int& width, int& height);
    static inline ContextField<Color> clearColor{Color{0.09f, 0.10f, 0.16f, 1}};
    // Offscreen frames draw again only the pixels whose drawing changed since the last frame (the
    // rest is kept); off, every frame is drawn whole, each call straight onto the surface. Both give
    // the same bytes.
    static inline ContextField<bool> partialRedraw{true};
};

} // namespace tn
