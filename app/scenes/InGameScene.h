#pragma once
// The "InGame" scene: the room's picture on a camera of its own drawn first (every canvas draws
// over the world, so a picture behind the board is a world sprite; its camera shows one canvas
// unit per world unit and never zooms), the board camera over it, the tray with its seven slots
// (`_tileSortStart` at world (-3, -5.3): slots at x = -3 ... 3), the put-down row (`_putDownStart`
// at (-1, -3.9)), an event system, the level's managers and the heads-up canvas: an opaque top bar
// (pause, level, coins, the timed level's clock, the sub-stage line) and a bottom bar with the
// three boosters below the tray.
class InGameUIManager;

class InGameScene {
public:
    static constexpr const char* NAME = "InGame";
    static constexpr float BOARD_ORTHO_SIZE = 8.0f;  // half height: y in [-8, 8], x in [-4.5, 4.5] at 9 : 16

    // Registers the scene and the templates it uses (the tile, the pop effects, the popups).
    static void Register();
    // Builds the scene into the active scene; returns its UI manager. With `startLevel` the first
    // frame sets the scene up and starts the stored stage (while no scene loader does it).
    static InGameUIManager* Build(bool startLevel = true);
};
