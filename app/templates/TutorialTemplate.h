#pragma once
// The lesson overlay of the level scene: a dimmed screen per lesson, rings over the tiles of each
// step, invisible buttons over the shipped lesson stages' tiles, the pointing finger and the
// speech box. The buttons sit where the board camera (half height 8) shows those tiles.
namespace tn {
class GameObject;
class Transform;
} // namespace tn

class Tutorial;

class TutorialTemplate {
public:
    static constexpr float kCanvasUnitsPerTile = 1920.0f / 16.0f;  // canvas height over board height

    static Tutorial* Build(tn::Transform* canvasRoot);
};
