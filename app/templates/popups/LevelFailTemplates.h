#pragma once
// The templates of the lost level's screens: "LevelFail" (the reason, the three offers and the
// press area over the board for peeking), "TemptAddMove" (the coin continue, the once-only
// last-chance package tile, retry, and the frame's close button to leave). All in the shared
// PopupLook frame.
#include <string>

namespace tn {
class GameObject;
class Transform;
} // namespace tn

class LevelFailTemplates {
public:
    static tn::GameObject* BuildLevelFail(const std::string& name, int layer, tn::Transform* parent);
    static tn::GameObject* BuildTemptAddMove(const std::string& name, int layer, tn::Transform* parent);
    // The last-chance package tile (a ShopPackageUI with three reward views and its price).
    static tn::GameObject* BuildLastChancePackage(tn::Transform* parent);
};
