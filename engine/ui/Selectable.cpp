/*
 * Combines a held press of button 0 with interactability into one state and shows it as a tint on
 * the target graphic. Press and release apply the tint at once; Update applies it again every
 * frame, so a change to the flag, the tints or a CanvasGroup needs no notification.
 */
#include "ui/Selectable.h"

#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "ui/CanvasGroup.h"

namespace tn {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyState(); }

void Selectable::OnDisable() {
    // Dropped so that a press held while disabling does not come back as Pressed when OnEnable
    // applies the state.
    _pressed = false;
    if (Graphic* g = targetGraphic.Get()) g->SetTint(Color::white());
}

void Selectable::Update() { ApplyState(); }

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    return CanvasGroup::Resolve(gameObject()).interactable;
}

Selectable::State Selectable::state() const {
    if (!IsInteractable()) return State::Disabled;
    return _pressed ? State::Pressed : State::Normal;
}

void Selectable::ApplyState() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    switch (state()) {
    case State::Normal: g->SetTint(tints.normal); break;
    case State::Pressed: g->SetTint(tints.pressed); break;
    case State::Disabled: g->SetTint(tints.disabled); break;
    }
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != 0 || !IsInteractable()) return;
    _pressed = true;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    // Interactability is not checked here, unlike on press: a control disabled while held must
    // still let go of its press.
    if (e.button != 0) return;
    _pressed = false;
    ApplyState();
}

std::optional<float> Selectable::HandleGrabOffset(RectTransform* handle, RectTransform* area, Vector2 screen, int axis) {
    if (!handle || !area) return std::nullopt;
    Vector3 inHandle = handle->InverseTransformPoint({screen.x, screen.y, 0});
    if (!handle->rect().Contains(inHandle)) return std::nullopt;
    Vector3 p = area->InverseTransformPoint({screen.x, screen.y, 0});
    // The centre goes through world space into the area's space, so both points share the same
    // units even when the handle is scaled.
    Vector3 c = area->InverseTransformPoint(handle->TransformPoint(handle->rect().center()));
    return axis == 0 ? p.x - c.x : p.y - c.y;
}

} // namespace tn
