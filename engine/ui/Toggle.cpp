/*
 * Keeps the on/off flag and its graphic in step, also on enable, and tells listeners only after
 * both are updated.
 */
#include "ui/Toggle.h"

namespace tn {

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
    // Setting the current value again raises no event.
    if (on == _isOn) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != 0 || !IsInteractable() || !isActiveAndEnabled()) return;
    SetIsOn(!_isOn);
}

} // namespace tn
