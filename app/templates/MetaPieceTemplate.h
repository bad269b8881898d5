#pragma once
// The room piece template "Objects/MetaPiece": one sprite placed on the room picture from the
// `piece` block of the definition being placed ((x, y) is the centre of its picture), and the
// MetaBase that dissolves it.
namespace tn {
class GameObject;
class Transform;
} // namespace tn

class MetaPieceTemplate {
public:
    static constexpr const char* PATH = "Objects/MetaPiece";
    // Canvas units of the 1080 x 1920 room picture per unit under the room parent (a sprite's
    // 100 pixels per unit), so the lobby scales one parent to fit the picture to its view.
    static constexpr float CANVAS_UNITS_PER_UNIT = 100.0f;

    static void Register();
    static tn::GameObject* Build(tn::Transform* parent);
};
