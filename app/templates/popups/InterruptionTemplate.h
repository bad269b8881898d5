#pragma once
// The pause popup "Popup/Interruption": the shared frame with a line of text, the music and the
// sound-effects switches, a green continue button and a red quit button.
#include <string>

namespace tn {
class GameObject;
class Transform;
} // namespace tn

class InterruptionTemplate {
public:
    static constexpr const char* SWITCH_SPRITE = "Sprites/InGame/SwitchPill";

    static tn::GameObject* Build(const std::string& name, int layer, tn::Transform* parent);
};
