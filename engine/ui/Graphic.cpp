#include "ui/Graphic.h"

#include "core/GameObject.h"
#include "ui/Canvas.h"

#include <cmath>

namespace tn {

Graphic::Graphic() {
    SetNeedsUpdate(false);  // images and labels draw, they do not tick; particles opt back in
    Canvas::MarkTreesDirty();
}
Graphic::~Graphic() { Canvas::MarkTreesDirty(); }

void Graphic::SetColor(Color c) {
    if (c == _color) return;
    _color = c;
    ++_colorVersion;
}

void Graphic::SetTint(Color c) {
    if (c == _tint) return;
    _tint = c;
    ++_colorVersion;
}

Canvas* Graphic::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

bool Graphic::Raycast(Vector2 screenPoint) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    // Shrunk to nothing (a scale of 0 on it or above it), it covers no point at all.
    const Vector3 o = rt->TransformPoint({0, 0, 0});
    const Vector3 ex = rt->TransformPoint({1, 0, 0});
    const Vector3 ey = rt->TransformPoint({0, 1, 0});
    if (std::fabs((ex.x - o.x) * (ey.y - o.y) - (ex.y - o.y) * (ey.x - o.x)) < 1e-12f) return false;
    Vector3 local = rt->InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
    return rt->rect().Contains({local.x, local.y});
}

void Graphic::Draw(float groupAlpha) {
    if (!rectTransform()) return;
    OnDraw(groupAlpha);
}

Color Graphic::FinalColor(float groupAlpha) const {
    Color c = _color * _tint;
    c.a *= groupAlpha;
    return c;
}

} // namespace tn
