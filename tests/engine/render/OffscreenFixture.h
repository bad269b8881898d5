#pragma once
// What the headless drawing and interface tests share: the offscreen software backend at W x H
// pixels, cleared to black, an assets overlay in a temporary folder for the SVG/PNG fixtures a test
// writes, and the frame read back (y up, like the screen).
#include "core/Engine.h"
#include "render/Display.h"
#include "render/RenderPipeline.h"
#include "resources/Resources.h"
#include "engine/storage/TestDirectory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tn::test {

template <int W, int H> class OffscreenTest : public ::testing::Test {
protected:
    static constexpr int kWidth = W;
    static constexpr int kHeight = H;

    void SetUp() override {
        ASSERT_TRUE(Display::OpenOffscreen(kWidth, kHeight));
        Resources::AddOverlay(dir.Path());
        RenderPipeline::clearColor = Color(0, 0, 0, 1);
    }
    void TearDown() override { Engine::ResetContext(); }

    // A w x h SVG holding `body`, written into the overlay; returns its resource path.
    std::string WriteSvg(const std::string& name, const std::string& body, int w, int h) {
        std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
                          std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\">" +
                          body + "</svg>";
        dir.Write("Sprites/" + name + ".svg", svg);
        return "Sprites/" + name;
    }

    // Steps one frame (which draws) and reads it back.
    void Frame() {
        Engine::Step();
        int w = 0, h = 0;
        ASSERT_TRUE(RenderPipeline::ReadPixels(pixels, w, h));
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
    }

    // The frame's pixel at screen (x, y), y up, as the engine's screen coordinates are.
    uint32_t PixelAt(int x, int y) const { return pixels[static_cast<size_t>(kHeight - 1 - y) * kWidth + x]; }

    TestDirectory dir;
    std::vector<uint32_t> pixels;
};

} // namespace tn::test
