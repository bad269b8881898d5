#pragma once
// Headless drawing tests: an offscreen software backend, an assets overlay in a temporary folder for
// SVG/PNG fixtures written by the test, and pixel read-back helpers (y up, like the screen).
#include "engine/render/OffscreenFixture.h"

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

class RenderTest : public OffscreenTest<200, 400> {  // camera orthographicSize 5 -> 40 px per world unit
protected:
    // A square SVG of one colour, `px` pixels on a side (100 px = one world unit at 100 pixels per unit).
    std::string WriteSquareSvg(const std::string& name, const std::string& fill, int px = 100) {
        const std::string side = std::to_string(px);
        const std::string rect =
            "<rect x=\"0\" y=\"0\" width=\"" + side + "\" height=\"" + side + "\" fill=\"" + fill + "\"/>";
        return WriteSvg(name, rect, px, px);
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

    // Pixel at screen (x, y), y up, as the engine's screen coordinates are.
    Rgb At(int x, int y) const {
        const uint32_t p = PixelAt(x, y);
        return {ImageFile::R(p), ImageFile::G(p), ImageFile::B(p)};
    }
    // Pixel under a world point for a camera at the origin with orthographicSize 5.
    Rgb AtWorld(float x, float y) const {
        int px = static_cast<int>(kWidth / 2 + x * 40), py = static_cast<int>(kHeight / 2 + y * 40);
        return At(std::clamp(px, 0, kWidth - 1), std::clamp(py, 0, kHeight - 1));
    }
};

} // namespace tn::test
