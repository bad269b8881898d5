#pragma once
// A value between minValue and maxValue set by pressing and dragging along the slider. The fill
// rectangle is anchored from the start to the value, the handle at the value; both sit in their
// parent's rectangle (the slide area), which is also the area the pointer maps onto.
#include "core/Event.h"
#include "core/Ref.h"
#include "ui/IDragHandler.h"
#include "ui/Selectable.h"

namespace tn {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IDragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float value() const { return _value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    // Spelling for the tween adapters.
    float GetFill() const { return normalizedValue(); }
    void SetFill(float n) { SetNormalizedValue(n); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnDragCandidate(PointerEventData& eventData) override;

    // Places the fill and the handle for the current value.
    void UpdateVisuals();

protected:
    void Update() override;

private:
    bool Set(float v, bool notify);
    RectTransform* SlideArea() const;
    void FollowPointer(Vector2 screen);
    int Axis() const { return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1; }
    bool Reversed() const { return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom; }

    float _value = 0;
    float _grabOffset = 0;  // pointer to handle centre along the axis, local units of the slide area
};

} // namespace tn
