#pragma once
// The life refill popup "HeartPay" in the shared PopupLook frame: the lives row (the heart with
// the count inside and the countdown), the offer (every life back, or a day of unlimited lives
// with its "24 h" tag), the line, and the three buttons on one spot (free, 400 coins, a rewarded
// ad with the film icon), only one of which shows, with the pointing hand beside it.
#include <string>

namespace tn {
class GameObject;
class Transform;
} // namespace tn

class HeartPayTemplate {
public:
    static tn::GameObject* Build(const std::string& name, int layer, tn::Transform* parent);
};
