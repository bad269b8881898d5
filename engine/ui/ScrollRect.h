#pragma once
// Scrolls `content` inside `viewport` (its own rectangle when unset) by dragging, with inertia and
// elastic or clamped bounds. The viewport clips what is drawn and hit (a RectMask is added to it).
// normalizedPosition is 0 at the left / bottom and 1 at the right / top of the content; scrollbars
// follow it and move it. Runs in unscaled time so a paused game still scrolls its menus.
#include "core/Event.h"
#include "core/Ref.h"
#include "ui/IBeginDragHandler.h"
#include "ui/IDragHandler.h"
#include "ui/IEndDragHandler.h"
#include "ui/Scrollbar.h"

namespace tn {

enum class ScrollMovement { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    ~ScrollRect() override;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;        // seconds to settle back inside
    bool inertia = true;
    float decelerationRate = 0.135f; // share of the speed left after one second
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    Event<Vector2> onValueChanged;

    Vector2 velocity() const { return _velocity; }
    void SetVelocity(Vector2 v) { _velocity = v; }
    void StopMovement() { _velocity = {}; }
    bool isDragging() const { return _dragging; }

    Vector2 normalizedPosition() const { return {NormalizedOn(0), NormalizedOn(1)}; }
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return NormalizedOn(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedOn(0, v); }
    float verticalNormalizedPosition() const { return NormalizedOn(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedOn(1, v); }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnDragCandidate(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    RectTransform* View() const;
    Rect ViewBounds() const;
    Rect ContentBounds() const;  // in the view's local space
    // Correction that brings the content (moved by delta, view units) back inside the view.
    Vector2 Offset(Vector2 delta) const;
    float NormalizedOn(int axis) const;
    void SetNormalizedOn(int axis, float value);
    Vector2 ViewPoint(Vector2 screen) const;
    // Moves the content by a delta in view units, on the enabled axes.
    void MoveContent(Vector2 delta);
    void EnsureMask();
    void BindScrollbars();
    void UpdateScrollbars();
    void Unbind();

    Vector2 _velocity;
    bool _dragging = false;
    Vector2 _pointerStart;         // view units
    Vector2 _contentStartOffset;   // content bounds min at drag start, view units
    Vector2 _lastMin;
    bool _haveLast = false;
    Vector2 _lastNormalized{-1, -1};
    bool _updatingBars = false;
    Ref<Scrollbar> _boundH, _boundV;
    Subscription _followH, _followV;  // the view follows its bars while bound
};

} // namespace tn
