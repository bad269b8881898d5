/*
 * Invokes onClick for button 0 while active, enabled and interactable.
 */
#include "ui/Button.h"

namespace tn {

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != 0 || !IsInteractable() || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

} // namespace tn
