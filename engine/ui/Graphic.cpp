#include "ui/Graphic.h"

#include "core/GameObject.h"
#include "ui/Canvas.h"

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
