#pragma once
// The one frame every dialog shares: a dimmed full-screen backdrop that takes the touches, a cream
// panel in a scale container, a wood title ribbon across its top edge, a round close button at the
// upper right and buttons in three colours. Objects are named as the popup's fields ("titleText",
// "exitBtn", "confirmBtn") so the driver can address them as "<popup>/<field>".
#include "core/Math.h"

#include <string>

namespace tn {
class Button;
class GameObject;
class Text;
class Transform;
} // namespace tn

class PopupLook {
public:
    enum class ButtonColor { Green, Blue, Red };

    // Canvas units (1080 x 1920).
    static constexpr tn::Vector2 kPanelSize{900, 660};
    static constexpr float kButtonHeight = 150;

    struct Frame {
        tn::GameObject* root = nullptr;      // full screen, named by the popup; carries the canvas group
        tn::Transform* container = nullptr;  // the panel; scaled in and out
        tn::Text* title = nullptr;           // on the ribbon
        tn::Button* exitBtn = nullptr;       // the round close button
    };

    // A closed popup (alpha 0, not interactable, not blocking) with its backdrop, panel, ribbon
    // and close button; the caller adds the popup component to `root`.
    static Frame Build(const std::string& name, tn::Transform* parent, tn::Vector2 panelSize = kPanelSize);
    // A wide button at the bottom of the panel (centre `y` from the panel's centre); its label is
    // named `labelName`.
    static tn::Button* AddButton(tn::Transform* panel, const std::string& name, ButtonColor color, tn::Vector2 position,
                                 tn::Vector2 size, tn::Text** label, const std::string& labelName = "Label");
    // Body text on the cream panel.
    static tn::Text* AddBody(tn::Transform* panel, const std::string& name, tn::Vector2 position, tn::Vector2 size);
    // The display face with the outline that reads on colour (titles, counters, button labels).
    static void StyleOnColor(tn::Text* text, float fontSize, tn::Color outline);

    // Button centre for a panel of `panelSize`: the bottom margin.
    static tn::Vector2 BottomButtonPosition(tn::Vector2 panelSize);
    static tn::Vector2 BottomButtonSize(tn::Vector2 panelSize);
};
