#pragma once
// The weekly reward screen "Popup/DailyLevelReward": the shared frame with its title, a line that
// the first box is free, the three boxes in a row ("boxUIs/box0".."box2", each with its turning
// back light, the closed box, the opened box with its coins and the open button "openBtn" priced
// "<size=80><sprite=0></size>10") and the collect button "exitBtn" at the bottom.
#include <string>

namespace tn {
class GameObject;
class Transform;
} // namespace tn

class DailyLevelRewardTemplate {
public:
    static constexpr const char* SPRITES = "Sprites/DailyBonus/";
    static tn::GameObject* Build(const std::string& name, int layer, tn::Transform* parent);
};
