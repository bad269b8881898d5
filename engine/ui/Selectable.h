#pragma once
// Base of the controls a pointer presses. Tints its target graphic by state (normal, pressed while
// the press that began on it is held, disabled when it or a CanvasGroup above it is not
// interactable); the tint multiplies the graphic's own colour.
#include "core/Component.h"
#include "core/Ref.h"
#include "ui/Graphic.h"
#include "ui/IPointerDownHandler.h"
#include "ui/IPointerUpHandler.h"

#include <optional>

namespace tn {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    // Defaults to the first graphic on this object.
    Ref<Graphic> targetGraphic;

    struct Tints {
        Color normal{1, 1, 1, 1};
        Color pressed{0.78f, 0.78f, 0.78f, 1};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };
    Tints tints;

    enum class State { Normal = 0, Pressed = 1, Disabled = 2 };
    State state() const;
    // Own flag and every CanvasGroup above.
    bool IsInteractable() const;
    bool isPressed() const { return _pressed; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Puts the tint of the current state on the target graphic.
    void ApplyState();
    // For draggable handles (sliders, scrollbars): when a press at `screen` lands on `handle`, the
    // distance along `axis` of the area from the handle's centre to the press; nullopt otherwise.
    static std::optional<float> HandleGrabOffset(RectTransform* handle, RectTransform* area, Vector2 screen, int axis);

private:
    bool _pressed = false;
};

} // namespace tn
