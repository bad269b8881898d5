/*
 * Turns the mouse button and position into down, up, click and drag calls. The current system's
 * Update runs Process, which takes one gesture through Press, Move and Release; they share _data,
 * and _pressing says whether a gesture is open. A hit test walks the canvases in draw order and
 * reverses the result, so the topmost hit comes first. Handlers are looked up again between calls,
 * since the one before may have deactivated or destroyed the object. Click sends down, up and
 * click with its own event data and leaves the gesture alone.
 */
#include "ui/EventSystem.h"

#include "core/EngineContext.h"
#include "core/Log.h"
#include "input/Input.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Graphic.h"
#include "ui/IBeginDragHandler.h"
#include "ui/IDragHandler.h"
#include "ui/IEndDragHandler.h"
#include "ui/IPointerClickHandler.h"
#include "ui/IPointerDownHandler.h"
#include "ui/IPointerUpHandler.h"
#include "ui/Selectable.h"

#include <algorithm>

namespace tn {
namespace {

// Systems may leave it during static destruction (exit without Engine::Shutdown): the context current
// at exit is never torn down.
struct EventSystemRegistry {
    std::vector<EventSystem*> all;
    EventSystem* current = nullptr;
};
EventSystemRegistry& Systems() { return EngineContext::Current().Get<EventSystemRegistry>(); }
std::vector<EventSystem*>& AllSystems() { return Systems().all; }

class RaycastVisitor final : public Canvas::Visitor {
public:
    RaycastVisitor(Vector2 p, std::vector<RaycastHit>& out) : _p(p), _out(out) {}
    Canvas* canvas = nullptr;
    void OnGraphic(Graphic* g, const Canvas::State& s) override {
        if (!g->raycastTarget || !s.blocksRaycasts) return;
        if (s.clipped && !s.clip.Contains(_p)) return;
        if (!g->Raycast(_p)) return;
        _out.push_back({g->gameObject(), g, canvas, canvas ? canvas->sortingOrder : 0});
    }

private:
    Vector2 _p;
    std::vector<RaycastHit>& _out;
};

// Handlers on an inactive object (deactivated by an earlier handler) hear nothing.
template <typename T> T* LiveHandler(GameObject* go, GameObject** owner = nullptr) {
    if (!go || !go->activeInHierarchy() || go->IsDestroying()) return nullptr;
    return EventSystem::FindHandler<T>(go, owner);
}

} // namespace

EventSystem::EventSystem() { AllSystems().push_back(this); }

EventSystem::~EventSystem() {
    auto& all = AllSystems();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // current() dereferences this pointer, so it must not outlive the system it names.
    if (Systems().current == this) Systems().current = nullptr;
}

EventSystem* EventSystem::current() {
    if (Systems().current && Systems().current->isActiveAndEnabled() && !Systems().current->IsDestroying()) return Systems().current;
    // The remembered system is disabled or going away: the first usable one in creation order
    // takes over, or null when there is none.
    Systems().current = nullptr;
    for (EventSystem* es : AllSystems())
        if (es->isActiveAndEnabled() && !es->IsDestroying()) { Systems().current = es; break; }
    return Systems().current;
}

void EventSystem::OnEnable() {
    // A system enabled second does not displace one that is still active.
    if (!Systems().current || !Systems().current->isActiveAndEnabled()) Systems().current = this;
}

void EventSystem::OnDisable() {
    if (Systems().current == this) Systems().current = nullptr;
    _pressing = false;
    _data = {};
}

void EventSystem::Update() {
    // Only one system may act on the mouse, or a press would be delivered once per system.
    if (current() != this) return;
    Process();
}

std::vector<RaycastHit> EventSystem::RaycastAll(Vector2 p) {
    Canvas::PrepareAll();
    std::vector<RaycastHit> hits;
    RaycastVisitor v(p, hits);
    for (Canvas* c : Canvas::CanvasesInDrawOrder()) {
        // Set before the walk, because the visitor copies this canvas and its sortingOrder into
        // the hits it records.
        v.canvas = c;
        c->Walk(v);
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* EventSystem::TopTarget(Vector2 pos) {
    std::vector<RaycastHit> hits = RaycastAll(pos);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

bool EventSystem::IsPointerOverGameObject() const { return !RaycastAll(Input::mousePosition()).empty(); }

void EventSystem::Process() {
    Vector2 pos = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        // Must come before Press, which wipes _data and with it the objects still owed an up or an
        // end of drag.
        if (_pressing) Release(_data.position);  // a release we never saw
        Press(pos);
    } else if (_pressing) {
        // Move runs before Release, so a last jump past the threshold in the frame of the release
        // becomes a drag and not a click. _pressing is read again because a handler called by Move
        // may disable this system, and OnDisable clears it.
        Move(pos);
        if (_pressing && !Input::GetMouseButton(0)) Release(pos);
    }
    _lastPosition = pos;
}

void EventSystem::Press(Vector2 pos) {
    _data = {};
    _data.position = _data.pressPosition = pos;
    _data.eligibleForClick = true;
    _data.useDragThreshold = true;
    _pressing = true;
    GameObject* hit = TopTarget(pos);
    _data.pointerCurrentRaycast = hit;
    _data.rawPointerPress = hit;
    // The gesture stays open but has no press or drag object, so Move and Release call no handler.
    if (!hit) return;

    GameObject* pressGo = nullptr;
    if (auto* down = LiveHandler<IPointerDownHandler>(hit, &pressGo)) down->OnPointerDown(_data);
    // Nothing takes the down, so the click handler's object becomes the press target for Release
    // to match. The handler is only looked up here, not called.
    if (!pressGo) LiveHandler<IPointerClickHandler>(hit, &pressGo);
    _data.pointerPress = pressGo;
    GameObject* dragGo = nullptr;
    if (auto* drag = LiveHandler<IDragHandler>(hit, &dragGo)) {
        _data.pointerDrag = dragGo;
        drag->OnDragCandidate(_data);
    }
    // A press on something without a Selectable leaves the earlier selection in place.
    if (pressGo && pressGo->GetComponent<Selectable>()) _selected = pressGo;
}

void EventSystem::Move(Vector2 pos) {
    _data.delta = pos - _data.position;
    _data.position = pos;
    GameObject* dragGo = _data.pointerDrag.Get();
    if (!dragGo) return;
    bool began = false;
    if (!_data.dragging) {
        float d2 = (pos - _data.pressPosition).SqrMagnitude();
        // Squares are compared to avoid a root: with a threshold of 10, a move of (6, 7) gives 85
        // and waits, while (6, 8) gives 100 and starts the drag. Without useDragThreshold the
        // first Move starts it, even at no distance.
        if (_data.useDragThreshold && d2 < dragThreshold * dragThreshold) return;
        _data.dragging = true;
        _data.eligibleForClick = false;
        began = true;
        // The press target lets go: a button under a scroll drag must not stay pressed.
        GameObject* pressGo = _data.pointerPress.Get();
        // An object that both takes the press and drags keeps the press, and hears its up in
        // Release.
        if (pressGo && pressGo != dragGo) {
            if (auto* up = LiveHandler<IPointerUpHandler>(pressGo)) up->OnPointerUp(_data);
            _data.pointerPress = nullptr;
        }
        if (auto* b = LiveHandler<IBeginDragHandler>(_data.pointerDrag.Get())) b->OnBeginDrag(_data);
    }
    // The first drag call goes out even with a zero delta; after that a still pointer sends
    // nothing.
    if (began || _data.delta.SqrMagnitude() > 0)
        if (auto* d = LiveHandler<IDragHandler>(_data.pointerDrag.Get())) d->OnDrag(_data);
}

void EventSystem::Release(Vector2 pos) {
    _data.delta = pos - _data.position;
    _data.position = pos;
    GameObject* hit = TopTarget(pos);
    _data.pointerCurrentRaycast = hit;
    if (auto* up = LiveHandler<IPointerUpHandler>(_data.pointerPress.Get())) up->OnPointerUp(_data);
    GameObject* clickGo = nullptr;
    // Only the owner is wanted. Pressing a button's label and releasing over its icon both lead up
    // to the button, so that counts as a click.
    LiveHandler<IPointerClickHandler>(hit, &clickGo);
    GameObject* pressGo = _data.pointerPress.Get();
    if (pressGo && pressGo == clickGo && _data.eligibleForClick)
        if (auto* click = LiveHandler<IPointerClickHandler>(pressGo)) click->OnPointerClick(_data);
    if (_data.dragging)
        if (auto* end = LiveHandler<IEndDragHandler>(_data.pointerDrag.Get())) end->OnEndDrag(_data);
    // Cleared after the handlers have run, so isDragging() still answers true inside OnEndDrag.
    _pressing = false;
    _data.dragging = false;
    _data.eligibleForClick = false;
    _data.pointerPress = nullptr;
    _data.pointerDrag = nullptr;
}

bool EventSystem::Click(GameObject* target) {
    if (!target) {
        Log::Info("click: no such object");
        return false;
    }
    const std::string path = target->Path();
    if (!target->activeInHierarchy() || target->IsDestroying()) {
        Log::Info("click: '{}' is not active", path);
        return false;
    }
    GameObject* owner = nullptr;
    IPointerClickHandler* handler = LiveHandler<IPointerClickHandler>(target, &owner);
    if (!handler) {
        Log::Info("click: '{}' has nothing that takes a click", path);
        return false;
    }
    if (auto* sel = owner->GetComponent<Selectable>(); sel && !sel->IsInteractable()) {
        Log::Info("click: '{}' is not interactable", path);
        return false;
    }
    CanvasGroup::Effective group = CanvasGroup::Resolve(owner);
    if (!group.blocksRaycasts || !group.interactable) {
        Log::Info("click: '{}' is inside a group that takes no input", path);
        return false;
    }
    Vector2 center;
    if (RectTransform* rt = owner->rectTransform()) center = rt->TransformPoint(rt->rect().center());
    else center = owner->transform()->position();
    std::vector<RaycastHit> hits = RaycastAll(center);
    if (!hits.empty()) {
        GameObject* topOwner = nullptr;
        LiveHandler<IPointerClickHandler>(hits.front().gameObject, &topOwner);
        // Owners are compared, not the hit objects: a label on top of its own button leads back to
        // the button and does not cover it.
        if (topOwner != owner) {
            Log::Info("click: '{}' is covered by '{}'", path, hits.front().gameObject->Path());
            return false;
        }
    }
    // Goes null if a handler destroys the object, so it is tested before the raw owner pointer is
    // used again.
    Ref<GameObject> ownerRef = owner;
    PointerEventData d;
    d.position = d.pressPosition = center;
    d.pointerCurrentRaycast = d.rawPointerPress = hits.empty() ? owner : hits.front().gameObject;
    d.pointerPress = owner;
    d.eligibleForClick = true;
    GameObject* at = nullptr;
    // The lookup also climbs to ancestors; at == owner keeps the call to a handler on the owner
    // itself.
    if (auto* down = LiveHandler<IPointerDownHandler>(owner, &at); down && at == owner) down->OnPointerDown(d);
    if (ownerRef && owner->GetComponent<Selectable>()) _selected = owner;
    if (!ownerRef) return false;
    if (auto* up = LiveHandler<IPointerUpHandler>(owner, &at); up && at == owner) up->OnPointerUp(d);
    if (!ownerRef) return false;
    // Looked up again, since the down or up handler may have disabled the component. The result is
    // then false although those calls were made.
    handler = LiveHandler<IPointerClickHandler>(owner, &at);
    if (!handler || at != owner) return false;
    handler->OnPointerClick(d);
    return true;
}

} // namespace tn
