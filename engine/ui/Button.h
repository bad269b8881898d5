#pragma once
// Raises onClick when a press that began on it is released over it, while it is interactable.
#include "core/Event.h"
#include "ui/IPointerClickHandler.h"
#include "ui/Selectable.h"

namespace tn {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& eventData) override;
};

} // namespace tn
