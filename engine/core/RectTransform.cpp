/*
 * Computes a rectangle's size and local position from anchors, pivot and offsets relative to its
 * parent's rectangle. The setters store inputs and mark the transform dirty; sizes are not cached,
 * so rect() climbs through the parent rectangles on every call.
 */
#include "core/RectTransform.h"

#include <algorithm>

namespace tn {

void RectTransform::SetAnchorMin(Vector2 v) { _anchorMin = v; MarkDirty(); }
void RectTransform::SetAnchorMax(Vector2 v) { _anchorMax = v; MarkDirty(); }
void RectTransform::SetAnchors(Vector2 min, Vector2 max) { _anchorMin = min; _anchorMax = max; MarkDirty(); }
void RectTransform::SetPivot(Vector2 v) { _pivot = v; MarkDirty(); }
void RectTransform::SetAnchoredPosition(Vector2 v) { _anchoredPosition = v; MarkDirty(); }
void RectTransform::SetSizeDelta(Vector2 v) { _sizeDelta = v; MarkDirty(); }
void RectTransform::SetLocalPosition(Vector3 p) {
    Vector3 cur = EffectiveLocalPosition();
    // The local position moves one for one with the anchored position, so adding the difference is
    // enough. Going from x 30 to 50 adds 20, whatever the anchors are.
    _anchoredPosition += Vector2{p.x - cur.x, p.y - cur.y};
    _localPosition.z = p.z;
    MarkDirty();
}

// This is the final size when both anchors coincide, as they do by default.
void RectTransform::SetRootSize(Vector2 size) { SetSizeDelta(size); }

void RectTransform::SetAnchoredRect(Vector2 anchor, Vector2 position, Vector2 size) {
    _anchorMin = _anchorMax = anchor;
    _anchoredPosition = position;
    _sizeDelta = size;
    MarkDirty();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    // The offset below assumes a centred pivot. In a centred parent 200 wide, left 10 and right 30
    // give width 160 and offset -10, so the edges run from -90 to 70.
    _pivot = {0.5f, 0.5f};
    _sizeDelta = {-(left + right), -(bottom + top)};
    _anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    MarkDirty();
}

Rect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return {};
}

Rect RectTransform::rect() const {
    Rect pr = ParentRect();
    // With equal anchors the parent's size drops out and the size delta is the size; with anchors
    // 0 and 1 it is added to the parent's full size.
    float w = pr.width * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x;
    float h = pr.height * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y;
    return {-_pivot.x * w, -_pivot.y * h, w, h};
}

Vector3 RectTransform::EffectiveLocalPosition() const {
    Rect pr = ParentRect();
    // The pivot picks the reference point between the anchors: anchors 0.2 and 0.6 with pivot 0.5
    // give 0.4 of the parent's width.
    float ax = _anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x;
    float ay = _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y;
    return {pr.x + pr.width * ax + _anchoredPosition.x, pr.y + pr.height * ay + _anchoredPosition.y, _localPosition.z};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Rect r = rect();
    out[0] = TransformPoint({r.xMin(), r.yMin(), 0});
    out[1] = TransformPoint({r.xMin(), r.yMax(), 0});
    out[2] = TransformPoint({r.xMax(), r.yMax(), 0});
    out[3] = TransformPoint({r.xMax(), r.yMin(), 0});
}

Rect RectTransform::worldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    // Taking the extremes of all four corners keeps the bounds ordered under rotation or
    // mirroring.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x); x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y); y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace tn
