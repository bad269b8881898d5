#pragma once
// The pause popup "Popup/Interruption": the shared frame with a line of text, the music and the
// sound-effects switches (the settings' sliding switch), a green continue button and a red quit button.
#include <string>

namespace tn {
class GameObject;
class Transform;
} // namespace tn

class InterruptionTemplate {
public:
    static tn::GameObject* Build(const std::string& name, int layer, tn::Transform* parent);
};
