#pragma once
// An on/off switch: a click flips it; `graphic` (the check mark) is shown only while on.
#include "core/Event.h"
#include "core/Ref.h"
#include "ui/IPointerClickHandler.h"
#include "ui/Selectable.h"

namespace tn {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void ShowGraphic();
    bool _isOn = false;
};

} // namespace tn
