#pragma once
// The screen-space particle effects of the game as object templates "Effects/<name>". Each is a
// pooled particle object whose emitters are read from the "emitters" list of its asset
// "ParticleSO/<name>" (the asset's "particle" names the template).
#include <string>

namespace tn {
class GameObject;
class Transform;
} // namespace tn

class EffectTemplates {
public:
    // "PopCircle" (a warm ring burst) and "FlowerPop" (a burst of petals).
    static void Register();
    // One effect object: the first emitter on the root, the others on children.
    static tn::GameObject* Build(const std::string& effectName, tn::Transform* parent);
};
