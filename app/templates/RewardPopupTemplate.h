#pragma once
// The reward popup "Popup/Reward" (cream body, wood title ribbon, the items on a lighter tray,
// the ad-doubling button and the claim button) and its item template "Objects/RewardUI".
namespace tn {
class GameObject;
class Transform;
} // namespace tn

class RewardPopupTemplate {
public:
    static constexpr const char* ITEM_PATH = "Objects/RewardUI";

    static void Register();
    static tn::GameObject* Build(tn::Transform* parent);
    static tn::GameObject* BuildItem(tn::Transform* parent);
};
