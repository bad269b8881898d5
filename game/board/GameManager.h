#pragma once
// The level's board: the tiles on it (and in the put-down row), the player's touches on them and
// the clock of timed levels. A released touch over a tile in front takes it: off the board, its
// characteristic resolved (a chained partner comes along, locked tiles it names open), into the
// tray. Also the board part of the Shuffle booster and the hand-back of the board to the pool.
// Sections: fields | taking tiles | board set-up and shuffle | daily-bonus clear | frame step.
#include "board/ClearType.h"
#include "board/PlayType.h"
#include "board/TileKey.h"
#include "core/Ref.h"
#include "core/Singleton.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace tn {
class Camera;
}

class IBoardHost;
class StageManager;
class TileBase;
class TileChecker;

class GameManager : public tn::Singleton<GameManager> {
public:
    static constexpr float kLevelTime = 65.0f;  // seconds for all sub-stages of a timed level

    // --- Fields, in their declared order ---
    PlayType playType = PlayType::LobbyStart;
    ClearType clearType = ClearType::OneTryClear;

private:
    // The board's own parts, handed over once by whoever builds the board (Connect).
    tn::Ref<StageManager> _stageManager;
    tn::Ref<TileChecker> _tileChecker;

public:
    std::vector<TileBase*> tileList;  // board and put-down row, in load order
    // Every tile of the sub-stage under its file key, taken or not, until the next load.
    std::unordered_map<TileKey, TileBase*, TileKeyHash> tileDict;
    uint32_t targetLayer = 0;  // mask of the "Tile" layer
    float timer = kLevelTime;
    bool isTimerRunning = false;
    bool isGameOvered = false;
    // The tap that took the last tile of the last sub-stage has won the level: whatever still flies
    // or pops, nothing can lose it any more (the clock stops, boosters and pause are refused).
    // Cleared with isGameOvered at every stage load.
    bool isLevelCleared = false;
    tn::Ref<tn::Camera> mainCam;
    // Installed by the tray when it is made; each goes straight to the tray.
    std::function<bool()> IsAreaFull;              // extra gate on touches
    std::function<void(TileBase*)> OnTileInserted; // a taken tile has landed in the tray
    std::function<void(TileBase*)> OnTileUndo;     // an undone tile is back on its spot

    // The level's outcome is decided: lost, or won by the last tap.
    bool IsLevelOver() const { return isGameOvered || isLevelCleared; }

    // The stage loader and the tray of this board; the board builder hands them over before the
    // board wakes, and a taken tile goes from here straight into this tray.
    void Connect(StageManager& stageManager, TileChecker& tileChecker);

    // --- Taking tiles ---
    void TakeTile(TileBase* tile);
    // The tile under the current touch, for the tutorial; none of the usual gates apply.
    bool TakeTile_Tutorial();
    // The highest-layer tile in front under the touch point, or null.
    TileBase* GetFrontTile();
    bool IsOnBoard(const TileBase* tile) const;

    // --- Board set-up and shuffle ---
    // The board is ready: every tile checks its front state; the timer of a timed level starts.
    void UpdateTile();
    // Every board tile back to the pool; board list and dictionary emptied.
    void PoolTiles();
    // At every stage load, once the board's tiles are back in the pool: empties the tray. A new
    // level (not its next sub-stage) first stops every wait of the old board and starts the tray's
    // counts (coins collected, boosters used) at 0.
    void ResetBoard(bool isLoadingNextStage);
    // Every pending wait of the board stops: the tray's (pops, the wait before the next sub-stage or
    // the clear, a put-down) and the shuffle's.
    void StopBoardWaits();
    // Redistributes the kinds over the board and the put-down row, gathers the tiles and animates
    // them back to their spots; busy until they have settled.
    void ShuffleTiles();

    // --- Daily-bonus clear ---
    void CheckDayOfWeek(std::function<void()> callback);

protected:
    void Start() override;
    void Update() override;

private:
    IBoardHost* UI();
    StageManager* SM();
    TileChecker* Tray();
    tn::Camera* MainCam();
    tn::Routine CoShuffle();
};
