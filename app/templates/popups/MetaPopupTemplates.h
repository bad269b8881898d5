#pragma once
// The two build popups: the spot list ("SelectMeta", a panel of level-gated cards under the room's
// title and progress bar) and the variant popup ("BuildMeta", a bar of variant thumbnails at the
// bottom of the screen with the build and exit buttons, leaving the room in view for the previews).
#include <string>

namespace tn {
class GameObject;
class Transform;
} // namespace tn

class MetaPopupTemplates {
public:
    static constexpr int CARD_POOL_SIZE = 6;

    static tn::GameObject* BuildSelectMeta(const std::string& name, int layer, tn::Transform* parent);
    static tn::GameObject* BuildBuildMeta(const std::string& name, int layer, tn::Transform* parent);
};
