#pragma once
// Routes the pointer to the interface, once per frame (in its Update). One per scene.
//
// A press goes to the topmost raycast target under the pointer: canvases by sortingOrder, then
// hierarchy order, the last drawn on top. Targets are enabled graphics with raycastTarget on active
// objects, not below a CanvasGroup that stops raycasts, and inside every RectMask above them. Handlers
// are found by walking up from the hit object to the first enabled component implementing the
// interface. A click needs the press and the release over the same handler; moving past
// dragThreshold while a drag handler is found cancels the click and drags instead.
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "ui/PointerEventData.h"
#include "ui/RaycastHit.h"

#include <vector>

namespace tn {

class EventSystem : public Component {
public:
    EventSystem();
    ~EventSystem() override;

    static EventSystem* current();

    float dragThreshold = 10;  // screen pixels

    // Every target under the point, topmost first.
    static std::vector<RaycastHit> RaycastAll(Vector2 screenPoint);
    // A raycast target is under the pointer.
    bool IsPointerOverGameObject() const;
    // The last pressed selectable (null once destroyed).
    GameObject* currentSelectedGameObject() const { return _selected.Get(); }
    void SetSelectedGameObject(GameObject* go) { _selected = go; }
    bool isDragging() const { return _pressing && _data.dragging; }
    const PointerEventData& pointer() const { return _data; }

    // Presses and releases `target` as a pointer would at its centre, with the same rules: it must be
    // active, interactable, not below a group that stops raycasts, and not covered by another target.
    // True when it clicked.
    bool Click(GameObject* target);

    // First enabled component on `go` or above it that implements T; its object goes to *owner.
    template <typename T> static T* FindHandler(GameObject* go, GameObject** owner = nullptr) {
        for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
            GameObject* g = t->gameObject();
            for (const auto& c : g->components()) {
                if (!c->enabled() || c->IsDestroying()) continue;
                if (auto* h = dynamic_cast<T*>(c.get())) {
                    if (owner) *owner = g;
                    return h;
                }
            }
        }
        if (owner) *owner = nullptr;
        return nullptr;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Process();
    void Press(Vector2 pos);
    void Move(Vector2 pos);
    void Release(Vector2 pos);
    static GameObject* TopTarget(Vector2 pos);

    PointerEventData _data;
    bool _pressing = false;
    Vector2 _lastPosition;
    Ref<GameObject> _selected;
};

} // namespace tn
