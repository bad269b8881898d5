#pragma once
// The tile object template "Objects/TilePrefab": a face sprite one unit wide, a characteristic
// overlay on a child, a box collider on the layer "Tile" and the TileBase that drives them.
namespace tn {
class GameObject;
class Transform;
} // namespace tn

class TileTemplate {
public:
    static constexpr const char* PATH = "Objects/TilePrefab";
    // Tiles one unit apart (tray, put-down row) must not find each other; overlapping board tiles
    // (half a unit apart) must. The collider has the same size, so two tiles meet when their
    // centres are less than 0.9 apart on both axes.
    static constexpr float CHECK_SIZE = 0.9f;

    static void Register();
    static tn::GameObject* Build(tn::Transform* parent);
};
