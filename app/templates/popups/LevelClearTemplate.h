#pragma once
// The level-clear screen "Popup/LevelClear": the coin and life counters above the panel, the title
// on the ribbon, the reward row on its lighter tray, the piggy bank panel and, in the same place,
// the progress box with its bar and chest, the double-coin button and the home and next-level
// buttons (with the buildable mark on the home button).
#include <string>

namespace tn {
class GameObject;
class Transform;
} // namespace tn

class LevelClearTemplate {
public:
    static tn::GameObject* Build(const std::string& name, int layer, tn::Transform* parent);
};
