#pragma once
// Interface tests on the offscreen software backend at 540 x 960 (canvas scale 0.5: one canvas unit
// is half a pixel), with an assets overlay in a temporary folder and pixel read-back (y up, like the
// screen).
#include "engine/render/OffscreenFixture.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "input/Input.h"
#include "render/Display.h"
#include "render/Graphics.h"
#include "render/RenderPipeline.h"
#include "render/ImageFile.h"
#include "render/Sprite.h"
#include "resources/Resources.h"
#include "engine/storage/TestDirectory.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace tn::test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool Near(Rgba o, int tol = 8) const {
        return std::abs(r - o.r) <= tol && std::abs(g - o.g) <= tol && std::abs(b - o.b) <= tol;
    }
};
// Pure colours the pixel tests paint and look for.
inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

class UiTest : public OffscreenTest<540, 960> {
protected:
    static constexpr Rgba kBackground{0, 0, 0, 255};

    Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* go = GameObject::CreateUI(name);
        Canvas* c = go->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }
    EventSystem* MakeEventSystem() { return GameObject::Create("EventSystem")->AddComponent<EventSystem>(); }

    // A rectangle at (x, y) from the parent's bottom-left, w x h, all in canvas units.
    static GameObject* MakeRect(const std::string& name, Transform* parent, Rect r) {
        GameObject* go = GameObject::CreateUI(name, parent);
        go->rectTransform()->SetAnchors({0, 0}, {0, 0});
        go->rectTransform()->SetPivot({0, 0});
        go->rectTransform()->SetAnchoredPosition({r.x, r.y});
        go->rectTransform()->SetSizeDelta({r.width, r.height});
        return go;
    }
    static Image* MakeImage(const std::string& name, Transform* parent, Rect r, Color c) {
        Image* img = MakeRect(name, parent, r)->AddComponent<Image>();
        img->SetColor(c);
        return img;
    }
    static Button* MakeButton(const std::string& name, Transform* parent, Rect r, int* clicks) {
        Image* img = MakeImage(name, parent, r, Color(0.2f, 0.6f, 1.0f, 1));
        Button* b = img->gameObject()->AddComponent<Button>();
        if (clicks) b->onClick += [clicks] { ++*clicks; };
        return b;
    }

    // Pixel at screen (x, y), y up.
    Rgba At(int x, int y) const {
        const uint32_t p = PixelAt(x, y);
        return {ImageFile::R(p), ImageFile::G(p), ImageFile::B(p), ImageFile::A(p)};
    }
    // Pixel under a canvas point (canvas units).
    Rgba AtCanvas(float x, float y) const { return At(static_cast<int>(x * 0.5f), static_cast<int>(y * 0.5f)); }
    // Pixels in a screen rectangle that satisfy `pred`.
    int Count(Rect screen, const std::function<bool(Rgba)>& pred) const {
        int n = 0;
        for (int y = static_cast<int>(screen.yMin()); y < static_cast<int>(screen.yMax()); ++y)
            for (int x = static_cast<int>(screen.xMin()); x < static_cast<int>(screen.xMax()); ++x)
                if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && pred(At(x, y))) ++n;
        return n;
    }
    static bool NotBackground(Rgba c) { return c.r + c.g + c.b > 40; }

    // Canvas point to screen pixels.
    static Vector2 Screen(float x, float y) { return {x * 0.5f, y * 0.5f}; }
    // Down on one frame, up on the next.
    static void Tap(Vector2 screen) {
        Input::QueuePointerDown(screen);
        Engine::Step();
        Input::QueuePointerUp(screen);
        Engine::Step();
    }
};

} // namespace tn::test
