#pragma once
// The scene's popups as object templates "Popup/<name>": one per name the game looks popups up by
// (the reward popup registers its own). Each is the shared frame of PopupLook with the component
// of its class on the root.
#include <string>
#include <vector>

namespace tn {
class GameObject;
class Transform;
} // namespace tn

class PopupTemplates {
public:
    struct Entry {
        const char* name;  // "Confirm": the template "Popup/Confirm" and the popup's root object
        int layer;         // creation and drawing order among the scene's popups
    };
    // Every popup registered here, in name order.
    static const std::vector<Entry>& Entries();
    static void Register();
    // The text keys of a popup that shows only the shared frame: "popup_<name>_title", "popup_<name>_line"
    // with the name's first letter in lower case.
    static std::string TitleKey(const std::string& name);
    static std::string LineKey(const std::string& name);
};
