#pragma once
// An orthographic 2D camera: what part of the world lands in which part of the screen.
// Screen points are drawable pixels with y up (origin bottom-left), as Input reports them.
#include "core/Component.h"
#include "core/Math.h"

#include <cstdint>
#include <vector>

namespace tn {

enum class CameraClearFlags { SolidColor = 0, Nothing = 1 };

class Camera : public Component {
public:
    Camera() { SetNeedsUpdate(false); }
    ~Camera() override;

    float orthographicSize = 5.0f;   // half the view height in world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0;                  // cameras draw from low to high depth
    uint32_t cullingMask = 0xFFFFFFFFu;  // bit n: draws objects on layer n
    Rect rect{0, 0, 1, 1};            // viewport as fractions of the screen

    // The viewport in screen pixels.
    Rect pixelRect() const;
    float aspect() const;
    // Screen pixels per world unit.
    float pixelsPerUnit() const;

    // z of the result: world z minus the camera's z (distance in front of it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // z of the input: distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    // First enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* main();
    // Every camera that has woken, in creation order.
    static const std::vector<Camera*>& allCameras();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Unregister();
    bool _registered = false;
};

} // namespace tn
