/*
 * Moves a content rectangle within a view by dragging, inertia, scrollbars or a normalised
 * position. Measurements are made in the view's local space: ContentBounds gives the content's box
 * there and Offset the correction that would bring it back inside. Drag handlers move the content
 * directly, while Update settles or glides it when no drag is on, samples velocity during a drag,
 * then refreshes the bars and reports a changed position. Dragging and Update share _velocity,
 * which is how a release turns into a glide.
 */
#include "ui/ScrollRect.h"

#include "core/GameObject.h"
#include "core/Time.h"
#include "ui/RectMask.h"

#include <cmath>

namespace tn {
namespace {

float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Put(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
float Min(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float Size(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

// How far an overshoot shows while dragging: half of it at first, never more than half the view.
float RubberBand(float overshoot, float viewSize) {
    float o = std::fabs(overshoot);
    if (viewSize <= 0) return 0;
    // An overshoot of 100 in a view of 100 shows as 0.5 * 100 * 100 / 200 = 25.
    float shown = 0.5f * o * viewSize / (viewSize + o);
    return overshoot < 0 ? -shown : shown;
}

} // namespace

ScrollRect::~ScrollRect() { Unbind(); }

void ScrollRect::Awake() { EnsureMask(); }

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = {};
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return rectTransform();
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* v = View();
    return v ? v->rect() : Rect{};
}

// Takes the box around all four corners in view space, so scale and rotation between content and
// view are accounted for.
Rect ScrollRect::ContentBounds() const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return {};
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vector3 w : corners) {
        Vector3 p = v->InverseTransformPoint(w);
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Returns the move that would bring the content back within the view after it had moved by delta;
// zero on an axis that is in range or does not scroll. With the view at 0 to 100 and content at 20
// to 320, x is -20.
Vector2 ScrollRect::Offset(Vector2 delta) const {
    Vector2 off{};
    RectTransform* c = content.Get();
    if (!c) return off;
    Rect vb = ViewBounds(), cb = ContentBounds();
    cb.x += delta.x;
    cb.y += delta.y;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        float cmin = Min(cb, axis), csize = Size(cb, axis), vmin = Min(vb, axis), vsize = Size(vb, axis);
        // Content shorter than the view rests where its pivot puts it.
        if (csize < vsize) {
            // Treats short content as a box as long as the view. Content of 40 in a view of 100
            // with pivot 1 has its start moved back by 60, so it is at rest against the far edge.
            cmin -= (vsize - csize) * Get(c->pivot(), axis);
            csize = vsize;
        }
        if (cmin > vmin + 1e-3f) Put(off, axis, vmin - cmin);
        else if (cmin + csize < vmin + vsize - 1e-3f) Put(off, axis, vmin + vsize - (cmin + csize));
    }
    return off;
}

// The part of the hidden length that lies before the view's left or bottom edge: content of 300
// starting at -50 in a view of 100 gives 50 / 200 = 0.25. It is not clamped, so an overshoot reads
// below 0 or above 1; content that fits reads 0.
float ScrollRect::NormalizedOn(int axis) const {
    if (!content.Get()) return 0;
    Rect vb = ViewBounds(), cb = ContentBounds();
    float hidden = Size(cb, axis) - Size(vb, axis);
    if (hidden <= 1e-4f) return 0;
    return (Min(vb, axis) - Min(cb, axis)) / hidden;
}

void ScrollRect::SetNormalizedOn(int axis, float value) {
    if (!content.Get()) return;
    Rect vb = ViewBounds(), cb = ContentBounds();
    float hidden = Size(cb, axis) - Size(vb, axis);
    if (hidden <= 1e-4f) return;
    Vector2 delta{};
    // Solves NormalizedOn for the content's start: 0.25 with 200 hidden puts it 50 before the
    // view's edge.
    Put(delta, axis, (Min(vb, axis) - value * hidden) - Min(cb, axis));
    RectTransform* c = content.Get();
    RectTransform* v = View();
    Transform* parent = c->parent();
    if (!parent || !v) return;
    // The delta is in view space but anchoredPosition moves in the parent's. Converting two points
    // and subtracting them cancels the translation and keeps scale and rotation.
    Vector3 a = parent->InverseTransformPoint(v->TransformPoint({0, 0, 0}));
    Vector3 b = parent->InverseTransformPoint(v->TransformPoint({delta.x, delta.y, 0}));
    c->SetAnchoredPosition(c->anchoredPosition() + Vector2{b.x - a.x, b.y - a.y});
    // Otherwise a running glide would carry the content away from the position just set.
    Put(_velocity, axis, 0);
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedOn(0, p.x);
    SetNormalizedOn(1, p.y);
}

Vector2 ScrollRect::ViewPoint(Vector2 screen) const {
    RectTransform* v = View();
    if (!v) return screen;
    Vector3 p = v->InverseTransformPoint({screen.x, screen.y, 0});
    return {p.x, p.y};
}

void ScrollRect::MoveContent(Vector2 delta) {
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    if (delta.x == 0 && delta.y == 0) return;
    RectTransform* c = content.Get();
    RectTransform* v = View();
    Transform* parent = c ? c->parent() : nullptr;
    if (!c || !v || !parent) return;
    Vector3 a = parent->InverseTransformPoint(v->TransformPoint({0, 0, 0}));
    Vector3 b = parent->InverseTransformPoint(v->TransformPoint({delta.x, delta.y, 0}));
    c->SetAnchoredPosition(c->anchoredPosition() + Vector2{b.x - a.x, b.y - a.y});
}

void ScrollRect::OnDragCandidate(PointerEventData&) { _velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != 0 || !content.Get()) return;
    _dragging = true;
    _velocity = {};
    // Starts from the press, not the present pointer position, so the distance covered before the
    // drag began counts too.
    _pointerStart = ViewPoint(e.pressPosition);
    Rect cb = ContentBounds();
    _contentStartOffset = {cb.x, cb.y};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!_dragging || e.button != 0 || !content.Get()) return;
    Vector2 pointer = ViewPoint(e.position);
    Rect cb = ContentBounds();
    // The target is measured from the drag's start, not added up per frame. Past an edge the
    // content moves less than the pointer, and summed steps would lose track of where the pointer
    // took hold.
    Vector2 delta = _contentStartOffset + (pointer - _pointerStart) - Vector2{cb.x, cb.y};
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Vector2 off = Offset(delta);
    Rect vb = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
        // The correction is the overshoot with its sign reversed. Pulled 100 past the edge of a
        // 100 view, o is -100: clamping removes it all, elastic movement puts back 25. Other
        // movement types keep the full delta.
        float o = Get(off, axis);
        if (o == 0) continue;
        if (movementType == ScrollMovement::Clamped) Put(delta, axis, Get(delta, axis) + o);
        else if (movementType == ScrollMovement::Elastic)
            Put(delta, axis, Get(delta, axis) + o + RubberBand(-o, Size(vb, axis)));
    }
    MoveContent(delta);
}

// The velocity is kept, and the next Update carries on from it.
void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != 0) return;
    _dragging = false;
}

// Runs again on each Update, so a viewport assigned later also gets its mask.
void ScrollRect::EnsureMask() {
    RectTransform* v = View();
    if (v && !v->gameObject()->GetComponent<RectMask>()) v->gameObject()->AddComponent<RectMask>();
}

void ScrollRect::Unbind() {
    _followH.Reset();
    _followV.Reset();
    _boundH = nullptr;
    _boundV = nullptr;
}

void ScrollRect::BindScrollbars() {
    // Called each frame, so it subscribes again only after a scrollbar reference has changed;
    // otherwise the subscriptions stay.
    if (_boundH == horizontalScrollbar && _boundV == verticalScrollbar) return;
    Unbind();
    // The callback holds a Ref and checks it on each call instead of relying on a raw this
    // pointer.
    Ref<ScrollRect> self = this;
    auto follow = [self](int axis) {
        return [self, axis](float value) {
            ScrollRect* s = self.Get();
            if (!s || s->_updatingBars) return;
            s->SetNormalizedOn(axis, value);
        };
    };
    if (Scrollbar* h = horizontalScrollbar.Get()) { _boundH = h; _followH = h->onValueChanged.Subscribe(follow(0)); }
    if (Scrollbar* v = verticalScrollbar.Get()) { _boundV = v; _followV = v->onValueChanged.Subscribe(follow(1)); }
}

void ScrollRect::UpdateScrollbars() {
    if (!content.Get()) return;
    Rect vb = ViewBounds(), cb = ContentBounds();
    // While this is set, the bars' callbacks are ignored, so showing the position cannot scroll
    // the content.
    _updatingBars = true;
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = (axis == 0 ? horizontalScrollbar : verticalScrollbar).Get();
        if (!bar) continue;
        float csize = Size(cb, axis);
        bar->SetSize(csize > 0 ? Mathf::Clamp01(Size(vb, axis) / csize) : 1);
        bar->SetValueWithoutNotify(NormalizedOn(axis));
    }
    _updatingBars = false;
}

void ScrollRect::Update() {
    EnsureMask();
    BindScrollbars();
    if (!content.Get()) return;
    const float dt = Time::unscaledDeltaTime();
    if (!_dragging && dt > 0) {
        Vector2 off = Offset({0, 0});
        Vector2 delta{};
        for (int axis = 0; axis < 2; ++axis) {
            if (!(axis == 0 ? horizontal : vertical)) { Put(_velocity, axis, 0); continue; }
            float o = Get(off, axis);
            if (movementType == ScrollMovement::Elastic && o != 0) {
                // Settle back inside: most of the way within `elasticity` seconds.
                float k = 1 - std::exp(-dt * 4 / std::max(elasticity, 1e-3f));
                float step = o * k;
                // Exponential decay never quite arrives, so the last half unit is covered at once.
                // After `elasticity` seconds about 98% of the way is done (1 - e^-4).
                if (std::fabs(o - step) < 0.5f) step = o;
                Put(delta, axis, step);
                Put(_velocity, axis, 0);
            } else if (inertia) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.1, a speed of 1000 falls to 100. Below 1 unit per second it stops.
                float v = Get(_velocity, axis) * std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Put(_velocity, axis, v);
                Put(delta, axis, v * dt);
            } else {
                Put(_velocity, axis, 0);
            }
        }
        if (movementType == ScrollMovement::Clamped) {
            // Checks where the glide would end, so the content stops exactly at the edge and loses
            // its speed there.
            Vector2 o2 = Offset(delta);
            for (int axis = 0; axis < 2; ++axis)
                if (Get(o2, axis) != 0) { Put(delta, axis, Get(delta, axis) + Get(o2, axis)); Put(_velocity, axis, 0); }
        }
        MoveContent(delta);
    }
    Rect cb = ContentBounds();
    Vector2 min{cb.x, cb.y};
    // Velocity comes from the content's own movement, so the resistance past an edge lowers it.
    // The first Update has no earlier position to compare with.
    if (_dragging && inertia && dt > 0 && _haveLast) {
        Vector2 now = (min - _lastMin) / dt;
        // Blends over several frames to even out jitter: a frame of 0.02 s counts for 20%, and one
        // of 0.1 s or more replaces the old value. Holding still lets the speed fade before
        // release.
        _velocity = Vector2::Lerp(_velocity, now, std::min(1.0f, dt * 10));
    }
    _lastMin = min;
    _haveLast = true;
    UpdateScrollbars();
    Vector2 n = normalizedPosition();
    // Compares with the last reported position, so listeners hear of a move whatever caused it,
    // and after the bars have been updated.
    if (n != _lastNormalized) {
        _lastNormalized = n;
        onValueChanged.Invoke(n);
    }
}

} // namespace tn
