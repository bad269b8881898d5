/*
 * Keeps a value within a range, maps pointer positions to it and lays out the fill and handle from
 * it. Pointer input runs from FollowPointer through SetNormalizedValue to Set, the one place that
 * stores the value and notifies. Update redraws from the stored value, so fields edited directly,
 * such as the direction, show on the next frame.
 */
#include "ui/Slider.h"

#include "core/GameObject.h"
#include "ui/detail/Axis.h"

#include <cmath>

namespace tn {
namespace {

using detail::AxisGet;
using detail::AxisPut;

// Writes only on change so an idle slider does not move its children's world version.
void SetAnchorsIfChanged(RectTransform* rt, Vector2 min, Vector2 max) {
    if (rt->anchorMin() != min || rt->anchorMax() != max) rt->SetAnchors(min, max);
}

} // namespace

bool Slider::Set(float v, bool notify) {
    // The range may run backwards, but clamping needs ordered bounds. With minValue 10 and
    // maxValue 0, value 10 still sits at normalized 0, because normalizedValue uses the bounds as
    // given.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == _value) {
        // The placement can be out of date even for an equal value, since the range or direction
        // may have changed.
        UpdateVisuals();
        return false;
    }
    // Stored before the event, so a listener that reads value() sees the new one, and one that
    // sets the same value again ends at the check above.
    _value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(_value);
    return true;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    // An empty range has no proportion to compute, so it counts as the start.
    if (Mathf::Approximately(minValue, maxValue)) return 0;
    return Mathf::InverseLerp(minValue, maxValue, _value);
}

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(n))); }

void Slider::Update() {
    Selectable::Update();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        // The fill grows from the start side: at 0.3 it spans 0 to 0.3, or 0.7 to 1 when reversed.
        if (Reversed()) AxisPut(mn, axis, 1 - n);
        else AxisPut(mx, axis, n);
        SetAnchorsIfChanged(fill, mn, mx);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        float at = Reversed() ? 1 - n : n;
        AxisPut(mn, axis, at);
        // Both anchors meet at one point, so the handle's length along the axis does not depend on
        // the value.
        AxisPut(mx, axis, at);
        SetAnchorsIfChanged(handle, mn, mx);
    }
}

RectTransform* Slider::SlideArea() const {
    if (RectTransform* h = handleRect.Get(); h && h->parent()) return dynamic_cast<RectTransform*>(h->parent());
    if (RectTransform* f = fillRect.Get(); f && f->parent()) return dynamic_cast<RectTransform*>(f->parent());
    return rectTransform();
}

void Slider::FollowPointer(Vector2 screen) {
    RectTransform* area = SlideArea();
    if (!area) return;
    const int axis = Axis();
    Vector3 local = area->InverseTransformPoint({screen.x, screen.y, 0});
    Rect r = area->rect();
    float lo = axis == 0 ? r.xMin() : r.yMin(), hi = axis == 0 ? r.xMax() : r.yMax();
    // With an area from -50 to 50, a pointer at 25 and a grab offset of 5, the centre is at 20,
    // which gives 0.7.
    float n = Mathf::InverseLerp(lo, hi, AxisGet(local, axis) - _grabOffset);
    SetNormalizedValue(Reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != 0 || !IsInteractable()) return;
    _grabOffset = 0;
    // Grabbing the handle keeps it under the finger instead of jumping its centre there.
    _grabOffset = HandleGrabOffset(handleRect.Get(), SlideArea(), e.position, Axis()).value_or(0.0f);
    FollowPointer(e.position);
}

void Slider::OnDragCandidate(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
    if (e.button != 0 || !IsInteractable()) return;
    FollowPointer(e.position);
}

} // namespace tn
