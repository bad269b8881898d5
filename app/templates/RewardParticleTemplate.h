#pragma once
// The flying reward icon template "Objects/RewardParticle": an icon with its amount below it,
// under a canvas group that fades it and lets touches through.
namespace tn {
class GameObject;
class Transform;
} // namespace tn

class RewardParticleTemplate {
public:
    static constexpr float ICON_SIZE = 120;  // canvas units: a counter's icon, a little larger

    static void Register();
    static tn::GameObject* Build(tn::Transform* parent);
};
