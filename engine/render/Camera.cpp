/*
 * Keeps a per-context list of awake cameras and converts between world units and screen pixels for
 * an orthographic view. Both conversions build on pixelRect and pixelsPerUnit and place the
 * camera's position at the centre of its rectangle. Camera rotation plays no part.
 */
#include "render/Camera.h"

#include "core/EngineContext.h"
#include "core/GameObject.h"
#include "core/Screen.h"
#include "core/Transform.h"

#include <algorithm>

namespace tn {

namespace {
// Cameras may leave it during static destruction (exit without Engine::Shutdown): the context current
// at exit is never torn down.
struct CameraRegistry {
    std::vector<tn::Camera*> cameras;
};
std::vector<tn::Camera*>& Registry() { return tn::EngineContext::Current().Get<CameraRegistry>().cameras; }
} // namespace

Camera::~Camera() { Unregister(); }

void Camera::Awake() {
    if (_registered) return;
    Registry().push_back(this);
    _registered = true;
}

void Camera::OnDestroy() { Unregister(); }

// Runs from OnDestroy and again from the destructor; the flag makes the second call do nothing.
void Camera::Unregister() {
    if (!_registered) return;
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    _registered = false;
}

const std::vector<Camera*>& Camera::allCameras() { return Registry(); }

// An active camera tagged "MainCamera" wins wherever it stands in the list; otherwise the earliest
// registered active one is used, or null when there is none.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Registry()) {
        if (!c->isActiveAndEnabled() || c->IsDestroying()) continue;
        if (c->gameObject()->tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    float x0 = Mathf::Clamp01(rect.x) * w, y0 = Mathf::Clamp01(rect.y) * h;
    // The edges are clamped, not the size: x -0.25 with width 1 covers 0 to 0.75 of the screen.
    float x1 = Mathf::Clamp01(rect.x + rect.width) * w, y1 = Mathf::Clamp01(rect.y + rect.height) * h;
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

float Camera::aspect() const {
    Rect r = pixelRect();
    // An empty rectangle gives 1, which avoids a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

float Camera::pixelsPerUnit() const {
    Rect r = pixelRect();
    // orthographicSize is half the visible height: size 5 in a 1000 pixel high rectangle gives 100
    // pixels per unit.
    return orthographicSize > 0 ? r.height / (2.0f * orthographicSize) : 0.0f;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Rect r = pixelRect();
    Vector3 p = transform()->position();
    float ppu = pixelsPerUnit();
    // The z result is the distance from the camera in world units, not pixels; ScreenToWorldPoint
    // adds it back.
    return {r.x + r.width * 0.5f + (world.x - p.x) * ppu, r.y + r.height * 0.5f + (world.y - p.y) * ppu, world.z - p.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Rect r = pixelRect();
    Vector3 p = transform()->position();
    float ppu = pixelsPerUnit();
    // With no scale there is nothing to divide by, so each screen point maps to the camera's own x
    // and y.
    if (ppu <= 0) return {p.x, p.y, p.z + screen.z};
    return {p.x + (screen.x - r.x - r.width * 0.5f) / ppu, p.y + (screen.y - r.y - r.height * 0.5f) / ppu, p.z + screen.z};
}

} // namespace tn
