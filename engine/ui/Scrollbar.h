#pragma once
// A handle that slides in its parent (the sliding area): value 0..1 is its position, size 0..1 its
// length as a share of the area. Dragging the handle moves it; pressing the track jumps the handle's
// centre to the pointer. A ScrollRect keeps its scrollbars in step both ways.
#include "tween/IFillTarget.h"
#include "core/Event.h"
#include "core/Ref.h"
#include "ui/IDragHandler.h"
#include "ui/Selectable.h"

namespace tn {

enum class ScrollbarDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Scrollbar : public Selectable, public IDragHandler, public IFillTarget {
public:
    Ref<RectTransform> handleRect;
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    int numberOfSteps = 0;  // 0 or 1: continuous
    Event<float> onValueChanged;

    float value() const { return _value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float size() const { return _size; }
    void SetSize(float s);
    // Spelling for the tween adapters.
    float GetFill() const override { return _value; }
    void SetFill(float v) override { SetValue(v); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnDragCandidate(PointerEventData& eventData) override;

    void UpdateVisuals();

protected:
    void Update() override;

private:
    bool Set(float v, bool notify);
    RectTransform* Area() const;
    void FollowPointer(Vector2 screen);
    int Axis() const { return direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft ? 0 : 1; }
    bool Reversed() const { return direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom; }

    float _value = 0;
    float _size = 0.2f;
    float _grabOffset = 0;
};

} // namespace tn
