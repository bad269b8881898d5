#pragma once
// A transform laid out inside its parent's rectangle by anchors, pivot, anchored position and size delta.
// Its local x/y come from that layout; z is its own.
#include "core/Transform.h"

namespace tn {

class RectTransform : public Transform {
public:
    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 pivot() const { return _pivot; }
    Vector2 anchoredPosition() const { return _anchoredPosition; }
    Vector2 sizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // Convenience: anchor both corners at one point with a fixed size.
    void SetAnchoredRect(Vector2 anchor, Vector2 position, Vector2 size);
    // Stretch over the whole parent with the given insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // Own rectangle in local space (pivot at the origin).
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;
    // World-space axis-aligned rectangle (rotation ignored beyond the corners' bounds).
    Rect worldRect() const;

    // Moves the anchored position so that the local position becomes p.
    void SetLocalPosition(Vector3 p) override;

    // Root rectangles (a canvas) set their size directly.
    void SetRootSize(Vector2 size);

protected:
    Vector3 EffectiveLocalPosition() const override;

private:
    Rect ParentRect() const;
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{};
    Vector2 _sizeDelta{100, 100};
};

} // namespace tn
