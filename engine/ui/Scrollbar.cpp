/*
 * Maps a pointer to a 0..1 value along one axis and shows that value as the anchors of a handle.
 * Presses on the track and drags go through FollowPointer, which turns a screen point into a
 * handle start and passes it to Set for clamping, stepping and notification. A press stores the
 * grab offset that later drags subtract, so dragging builds on the press before it.
 */
#include "ui/Scrollbar.h"

#include "core/GameObject.h"
#include "ui/detail/Axis.h"

#include <cmath>

namespace tn {
namespace {

using detail::AxisGet;
using detail::AxisPut;

} // namespace

bool Scrollbar::Set(float v, bool notify) {
    v = Mathf::Clamp01(v);
    // Steps are spread evenly with both ends included: with 5 steps, 0.6 becomes round(2.4) / 4 =
    // 0.5.
    if (numberOfSteps > 1) v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    bool changed = v != _value;
    _value = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(_value);
    return changed;
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::SetSize(float s) {
    _size = Mathf::Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::Update() {
    Selectable::Update();
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.Get();
    if (!handle) return;
    const int axis = Axis();
    // The handle travels over the part of the area it does not cover: value 0.5 with size 0.2
    // spans 0.4 to 0.6, and value 0 reversed spans 0.8 to 1.
    float start = _value * (1 - _size);
    if (Reversed()) start = 1 - start - _size;
    Vector2 mn{0, 0}, mx{1, 1};
    AxisPut(mn, axis, start);
    AxisPut(mx, axis, start + _size);
    if (handle->anchorMin() != mn || handle->anchorMax() != mx) handle->SetAnchors(mn, mx);
}

RectTransform* Scrollbar::Area() const {
    if (RectTransform* h = handleRect.Get(); h && h->parent()) return dynamic_cast<RectTransform*>(h->parent());
    return rectTransform();
}

void Scrollbar::FollowPointer(Vector2 screen) {
    RectTransform* area = Area();
    if (!area) return;
    const int axis = Axis();
    Rect r = area->rect();
    float lo = axis == 0 ? r.xMin() : r.yMin();
    float length = axis == 0 ? r.width : r.height;
    float travel = length * (1 - _size);
    // A handle that fills the area has nowhere to go, and the division below needs a positive
    // travel.
    if (travel <= 0) return;
    Vector3 local = area->InverseTransformPoint({screen.x, screen.y, 0});
    float centre = AxisGet(local, axis) - _grabOffset;
    // Inverse of UpdateVisuals: with length 100, size 0.2 and lo 0, a centre at 50 gives (50 - 10)
    // / 80 = 0.5.
    float start = (centre - length * _size * 0.5f - lo) / travel;
    SetValue(Reversed() ? 1 - start : start);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != 0 || !IsInteractable()) return;
    _grabOffset = 0;
    if (auto offset = HandleGrabOffset(handleRect.Get(), Area(), e.position, Axis())) {
        _grabOffset = *offset;
        return;  // grabbed: the value changes only when it moves
    }
    FollowPointer(e.position);
}

void Scrollbar::OnDragCandidate(PointerEventData& e) { e.useDragThreshold = false; }

void Scrollbar::OnDrag(PointerEventData& e) {
    if (e.button != 0 || !IsInteractable()) return;
    FollowPointer(e.position);
}

} // namespace tn
