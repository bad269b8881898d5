#pragma once
// Base of the layout groups: arranges the active children of its object inside its rectangle minus
// padding. Each frame it compares a cheap signature (its size, its settings, its children, their
// active flags and sizes) and lays out again only when that changed. resizeToContents grows or
// shrinks its own rectangle along the flow to fit the children (a scroll view's content).
#include "core/Component.h"
#include "ui/Alignment.h"

#include <cstdint>
#include <vector>

namespace tn {

class RectTransform;

class LayoutGroup : public Component {
public:
    LayoutGroup();
    ~LayoutGroup() override;

    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };
    Padding padding;
    Alignment childAlignment = Alignment::UpperLeft;
    bool resizeToContents = false;

    // Lays out now if anything changed since the last time; true when it did.
    bool LayoutIfChanged();
    void SetDirty() { _signature = 0; }
    // Every active group, repeated while sizes settle (nested groups).
    static void LayoutAll();

protected:
    void OnEnable() override { SetDirty(); }
    void Update() override { LayoutIfChanged(); }

    virtual void Arrange(const std::vector<RectTransform*>& children) = 0;
    virtual uint64_t SettingsHash() const = 0;

    // Puts a child at x from the left and y down from the top of this rectangle, sized w x h.
    static void Place(RectTransform* child, float x, float yDown, float w, float h);
    // Sets this rectangle's size along an axis (0 width, 1 height), whatever its anchors.
    void ResizeSelf(int axis, float size);
    static uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001B3ULL; }
    static uint64_t Mix(uint64_t h, float v);

private:
    uint64_t Signature() const;
    std::vector<RectTransform*> ActiveChildren() const;
    uint64_t _signature = 0;
};

} // namespace tn
