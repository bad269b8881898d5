#pragma once
// The one frame every dialog shares: a full-screen backdrop of Theme::Dim that takes the touches,
// a cream panel in a scale container, a wood title ribbon across its top edge, a round close button at the
// upper right and buttons in three colours. Objects are named as the popup's fields ("titleText",
// "exitBtn", "confirmBtn") and sit directly in the panel, which is named like the popup, so the
// driver can address them as "<popup>/<field>".
#include "core/Math.h"
#include "templates/Theme.h"
#include "uiframework/PopupScreen.h"

#include <string>

namespace tn {
class Button;
class GameObject;
class Text;
class Transform;
} // namespace tn

// How a popup leaves and opens: through the frame's round cross or only through its own buttons
// (the cross is then hidden and not wired), and whether its panel grows in or the whole popup fades.
// (Outside the class, so a default argument inside it may use its member initializers.)
struct PopupSetupOptions {
    bool closeButton = true;
    bool panelGrowsIn = true;
};

class PopupLook {
public:
    enum class ButtonColor { Green, Blue, Red };

    // Canvas units (1080 x 1920).
    static constexpr tn::Vector2 kPanelSize = Theme::PopupPanelSize;
    static constexpr float kButtonHeight = Theme::ButtonHeight;

    struct Frame {
        tn::GameObject* root = nullptr;      // full screen, named by the popup; carries the canvas group
        tn::Transform* container = nullptr;  // the panel; scaled in and out
        tn::Text* title = nullptr;           // on the ribbon
        tn::Button* exitBtn = nullptr;       // the round close button
    };

    using Options = PopupSetupOptions;
    template <typename T> struct Popup {
        Frame frame;
        T* popup = nullptr;
    };
    // The one set-up of every popup: the frame with its titled ribbon, the popup component `T` on its
    // root at `layer`, the panel as its scale container and the cross as its way out (per `options`).
    // Call it under the template's BuildScope, so the popup's fields are set before it wakes.
    template <typename T>
    static Popup<T> Setup(const std::string& name, int layer, tn::Transform* parent, tn::Vector2 panelSize,
                          Options options = {}) {
        Popup<T> out;
        out.frame = Build(name, parent, panelSize);
        out.frame.title->SetText(TitleText(name));
        out.popup = out.frame.root->template AddComponent<T>();
        Wire(out.popup, out.frame, layer, options);
        return out;
    }
    // A price in coins: the one coin at Theme::PriceCoinShare of `fontSize`, then the amount.
    static std::string PriceText(int coins, float fontSize);
    // A hint on the dimmed screen: its text on a cream pill, centred at `position` of `parent`.
    static tn::Text* AddHintPill(tn::Transform* parent, const std::string& name, tn::Vector2 position, tn::Vector2 size);

    // A closed popup (alpha 0, not interactable, not blocking) with its backdrop, panel, ribbon
    // and close button; the caller adds the popup component to `root`.
    static Frame Build(const std::string& name, tn::Transform* parent, tn::Vector2 panelSize = kPanelSize);
    // A button in the panel, its centre at `position` from the panel's centre; its label is named
    // `labelName`.
    static tn::Button* AddButton(tn::Transform* panel, const std::string& name, ButtonColor color, tn::Vector2 position,
                                 tn::Vector2 size, tn::Text** label, const std::string& labelName = "Label");
    // Body text on the cream panel.
    static tn::Text* AddBody(tn::Transform* panel, const std::string& name, tn::Vector2 position, tn::Vector2 size);
    // The display face with the outline that reads on colour (titles, counters, button labels).
    static void StyleOnColor(tn::Text* text, float fontSize, tn::Color outline);

    // Button centre for a panel of `panelSize`: the bottom margin.
    static tn::Vector2 BottomButtonPosition(tn::Vector2 panelSize);
    static tn::Vector2 BottomButtonSize(tn::Vector2 panelSize);

private:
    static std::string TitleText(const std::string& name);
    static void Wire(PopupScreen* popup, const Frame& frame, int layer, Options options);
};
