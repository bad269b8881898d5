#pragma once
// Headless drawing tests: an offscreen software backend, an assets overlay in a temporary folder for
// SVG/PNG fixtures written by the test, and pixel read-back helpers (y up, like the screen).
#include "core/Engine.h"
#include "core/GameObject.h"
#include "render/Camera.h"
#include "render/Display.h"
#include "render/Graphics.h"
#include "render/RenderPipeline.h"
#include "render/ImageFile.h"
#include "render/Sprite.h"
#include "render/SpriteEffects.h"
#include "render/SpriteRenderer.h"
#include "resources/Resources.h"
#include "engine/storage/TestDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tn::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 400;   // camera orthographicSize 5 -> 40 px per world unit

    void SetUp() override {
        ASSERT_TRUE(Display::OpenOffscreen(kWidth, kHeight));
        Resources::AddOverlay(dir.Path());
        RenderPipeline::clearColor = Color(0, 0, 0, 1);
    }
    void TearDown() override { Engine::ResetContext(); }

    // A square SVG of one colour, `px` pixels on a side (100 px = one world unit at 100 pixels per unit).
    std::string WriteSquareSvg(const std::string& name, const std::string& fill, int px = 100) {
        std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(px) + "\" height=\"" +
                          std::to_string(px) + "\" viewBox=\"0 0 " + std::to_string(px) + " " + std::to_string(px) +
                          "\"><rect x=\"0\" y=\"0\" width=\"" + std::to_string(px) + "\" height=\"" + std::to_string(px) +
                          "\" fill=\"" + fill + "\"/></svg>";
        dir.Write("Sprites/" + name + ".svg", svg);
        return "Sprites/" + name;
    }

    Camera* MakeCamera(Vector3 position = {0, 0, -10}, float orthographicSize = 5) {
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition(position);
        Camera* cam = go->AddComponent<Camera>();
        cam->orthographicSize = orthographicSize;
        cam->backgroundColor = Color(0, 0, 0, 1);
        return cam;
    }

    SpriteRenderer* MakeSprite(const std::string& name, const std::string& resource, Vector3 position,
                               Transform* parent = nullptr, int sortingOrder = 0) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(position);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::Load(resource);
        sr->sortingOrder = sortingOrder;
        return sr;
    }

    // Steps one frame (which draws) and reads the frame back.
    void Frame() {
        Engine::Step();
        int w = 0, h = 0;
        ASSERT_TRUE(RenderPipeline::ReadPixels(pixels, w, h));
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
    }

    // Pixel at screen (x, y), y up, as the engine's screen coordinates are.
    Rgb At(int x, int y) const {
        uint32_t p = pixels[static_cast<size_t>(kHeight - 1 - y) * kWidth + x];
        return {ImageFile::R(p), ImageFile::G(p), ImageFile::B(p)};
    }
    // Pixel under a world point for a camera at the origin with orthographicSize 5.
    Rgb AtWorld(float x, float y) const {
        int px = static_cast<int>(kWidth / 2 + x * 40), py = static_cast<int>(kHeight / 2 + y * 40);
        return At(std::clamp(px, 0, kWidth - 1), std::clamp(py, 0, kHeight - 1));
    }

    TestDirectory dir;
    std::vector<uint32_t> pixels;
};

} // namespace tn::test
