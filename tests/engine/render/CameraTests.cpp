/*
 * Checks how world positions map to screen pixels and back, which camera counts as the main one,
 * and how several cameras share the screen. The mapping tests compare numbers alone, while the
 * last test renders frames and samples pixels. Expected values assume a screen of 200 x 400 pixels
 * with y counted upwards.
 */
#include "engine/render/RenderFixture.h"

#include "core/Screen.h"
#include "core/Transform.h"

namespace tn::test {
namespace {

using CameraMapping = RenderTest;

TEST_F(CameraMapping, WorldAndScreenRoundTrip) {
    struct Case { Vector3 position; float size; Rect viewport; };
    const Case cases[] = {
        {{0, 0, -10}, 5, {0, 0, 1, 1}},
        {{3.5f, -2, -10}, 7.25f, {0, 0, 1, 1}},
        {{-1, 4, 0}, 2, {0.25f, 0.5f, 0.5f, 0.5f}},
    };
    const Vector3 points[] = {{0, 0, 0}, {1.25f, -3.5f, 0}, {-7, 9, 2}};
    for (const Case& c : cases) {
        Camera* cam = MakeCamera(c.position, c.size);
        cam->rect = c.viewport;
        for (Vector3 p : points) {
            // The last point has z 2, so depth has to survive the trip as well as x and y, also
            // with a viewport that covers part of the screen.
            Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
            EXPECT_NEAR(back.x, p.x, 1e-3f);
            EXPECT_NEAR(back.y, p.y, 1e-3f);
            EXPECT_NEAR(back.z, p.z, 1e-3f);
        }
        Engine::Shutdown();
    }
}

TEST_F(CameraMapping, KnownPointsWithYUp) {
    Camera* cam = MakeCamera({1, 0, -10}, 5);  // 400 px high: 40 px per unit
    struct Case { Vector3 world; Vector2 screen; };
    // Size 5 is half the view's height, so 400 / (2 x 5) = 40 px per unit. The last row is 2.5
    // units right of the camera: 100 + 2.5 x 40 = 200.
    const Case cases[] = {
        {{1, 0, 0}, {100, 200}},   // camera centre -> screen centre
        {{1, 5, 0}, {100, 400}},   // top edge of the view -> top of the screen (y up)
        {{1, -5, 0}, {100, 0}},
        {{3.5f, 0, 0}, {200, 200}},
    };
    for (const Case& c : cases) {
        Vector3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    }
    cam->rect = Rect(0.5f, 0, 0.5f, 0.5f);  // right half of the lower half: 100 x 200 px
    Vector3 centre = cam->WorldToScreenPoint({1, 0, 0});
    // The viewport covers x 100..200 and y 0..200, and the camera's own position lands in its
    // middle.
    EXPECT_NEAR(centre.x, 150, 1e-3f);
    EXPECT_NEAR(centre.y, 100, 1e-3f);
}

TEST_F(CameraMapping, MainPrefersTheTaggedEnabledCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* a = GameObject::Create("A");
    Camera* first = a->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), first) << "no tagged camera: the first one";
    Camera* tagged = MakeCamera();
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    // With the fallback destroyed before the tagged camera returns, the last check also shows that
    // no stale pointer is handed out.
    Object::DestroyImmediate(a);
    tagged->SetEnabled(true);
    EXPECT_EQ(Camera::main(), tagged);
}

TEST_F(CameraMapping, CamerasDrawInDepthOrderIntoTheirViewports) {
    Camera* back = MakeCamera();
    back->backgroundColor = Color(0, 0, 1, 1);
    back->depth = 0;
    Camera* front = GameObject::Create("Front")->AddComponent<Camera>();
    front->transform()->SetPosition({0, 0, -10});
    front->backgroundColor = Color(1, 0, 0, 1);
    front->rect = Rect(0, 0.5f, 1, 0.5f);  // upper half
    front->depth = 1;
    Frame();
    // The front camera covers y 200..400, so 350 lies in its half and 50 in the part left to the
    // other camera.
    EXPECT_EQ(At(100, 350), (Rgb{255, 0, 0})) << "upper half cleared by the front camera";
    EXPECT_EQ(At(100, 50), (Rgb{0, 0, 255}));
    front->depth = -1;  // now drawn first, then covered by the full-screen camera
    Frame();
    EXPECT_EQ(At(100, 350), (Rgb{0, 0, 255}));
    back->clearFlags = CameraClearFlags::Nothing;
    Frame();
    EXPECT_EQ(At(100, 350), (Rgb{255, 0, 0})) << "a camera that does not clear leaves what is below";
}

} // namespace
} // namespace tn::test
