#pragma once
// The tray: the row of slots below the board that taken tiles fly into. Keeps the tiles of one kind
// side by side, pops three of a kind when the third lands, ends the level when seven tiles that
// cannot pop sit in it, and moves on to the next sub-stage or the level end when the last tile has
// popped. Also keeps what the level earned (coins of coin tiles) and the coin value of the boosters
// used. The boosters' own operations come with the boosters; the put-down row sort is here already.
// Sections: fields | inserting | matching | queries | reset and rewards | put-down row.
#include "board/TileKey.h"
#include "board/eDest.h"
#include "board/eSpecialTile.h"
#include "board/eTile.h"
#include "core/Component.h"
#include "core/Event.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "common/PackageData.h"
#include "common/eRewardType.h"

#include <map>
#include <unordered_set>
#include <vector>

namespace tn {
class Transform;
}

class GameManager;
class IBoardHost;
class StageManager;
class TileBase;

class TileChecker : public tn::Component {
    // --- Fields, in their declared order ---
private:
    tn::Ref<GameManager> _gm;
    tn::Ref<StageManager> _sm;
    // (The scene's UI manager, as the board's host, is found through Uplink<IBoardHost>.)
    // (Sounds are played through SoundManager::PlaySound, which needs no reference.)

public:
    float sortDuration = 0.5f;  // wait before a cleared sub-stage moves on
    std::map<eTile, std::vector<TileBase*>> tileListDic;  // by kind, in insertion order
    tn::Ref<tn::Transform> _tileSortStart;  // centre of tray slot 0
    tn::Ref<tn::Transform> _putDownStart;   // centre of put-down slot 0
    std::vector<TileBase*> gatheredTileList;   // tray tiles in slot order
    std::vector<TileBase*> putDownedTileList;  // the put-down row
    std::vector<TileBase*> undoStack;          // every inserted tile, latest at the back
    std::vector<int> usedCoinList;             // coin value of each booster used
    std::vector<PackageData> collectedRewardPackageData;  // one per cleared sub-stage
    std::map<eSpecialTile, int> collectedSpecialTileDict;  // special tiles of this sub-stage
    int collectedCoin = 0;  // coins of coin tiles in this level

    // --- Inserting ---
    void MoveNewTile(TileBase* tile);
    // Right after the tiles of the same kind, else the end of the tray.
    int GetInsertIndex(const TileBase* insertTile) const;
    void MoveTile(TileBase* tile, int index, bool isInsertingNew, eDest dest);
    tn::Vector2 GetTargetPos(int index) const;
    // Every tray tile that is not popping moves to the slot of its list index.
    void SortTiles();

    // --- Matching ---
    // A tile has landed in the tray.
    void OnNewTileArrived(TileBase* tile);

    // --- Queries ---
    // More than six tray tiles outside complete triples.
    bool IsFail() const;
    bool IsExistMatchableTiles(eTile type) const;
    // The board (with the put-down row) and the tray are both empty.
    bool IsAnyTileNotRemained() const;

    // --- Reset and rewards ---
    void ResetDatas();
    void ResetChecker() { ResetDatas(); }
    // Every wait of this board stops: pops under way, the wait before the next sub-stage or the
    // clear, a put-down. A reload or a leave starts here, so nothing of the old board fires later
    // (on tiles the pool has handed to the new board meanwhile).
    void StopWaits();
    // A level starts (not its next sub-stage): nothing of the last level is pending or counted;
    // its coin counter starts at 0.
    void ResetLevel();
    int GetUsedCoinAmount();
    // The level's collected rewards in one package (one line per reward type), then emptied.
    PackageData TakeCollectedPackage();
    // The same, for a daily level's end: also records today's used-booster value and keeps the
    // package on the stage manager.
    PackageData GetCollectedPackageDatas();
    // One reward line per special tile kind (Coin -> Coin) with its count.
    static PackageData PackageOfSpecialTiles(const std::map<eSpecialTile, int>& specialTiles);

    // --- Put-down row ---
    // Every row tile to the slot of its index (forced sort: a flying tile keeps its landing).
    void SortPutdownedTiles();
    // Sorts the row; returns sortDuration + row count x delay.
    float GetSortTimePutdownedTiles(float delay);

    // --- Boosters ---
    static constexpr int kPutDownCoins = 60, kUndoCoins = 20, kShuffleCoins = 10;
    static constexpr int kContinueCoinPrice = 400;  // the coin continue of the level-fail offer
    // The player owns one of that booster and nothing is busy.
    bool CanUseItem(eRewardType itemType);
    // Up to three tray tiles (two after an ad) into the put-down row. The popup's continue pays
    // coins, an ad pays nothing, the button a booster.
    bool PutDown(bool isUsingByPopup, bool isAfterRewardAD);
    // Tray tiles not popping, in slot order: at most 2 after an ad, else 3.
    std::vector<TileBase*> GetPutDownTargets(bool bAfterRewardAd) const;
    void PutDownTiles(std::vector<TileBase*> tiles);
    // The latest inserted tile still in the tray sends itself back to its board spot.
    bool Undo();
    TileBase* GetUndoTarget();
    // Redistributes the kinds on the board and the row.
    bool Shuffle();
    // Out of the tray, back into the board list.
    void OnReUseTile(TileBase* tile);
    void OnUsedCoin(int amount) { usedCoinList.push_back(amount); }

protected:
    void Awake() override;

private:
    GameManager* GM();
    StageManager* SM();
    IBoardHost* UI();
    void CheckMatchable(TileBase* tile);
    void PopFirstThree(eTile kind);
    void CheckLandedTriple(eTile kind);
    void CheckLevelWon();
    void OnPopTiles(const std::vector<TileBase*>& targets);
    tn::Routine CoPopTiles(std::vector<TileBase*> targets);
    tn::Routine CoClearStage();
    tn::Routine CoPutDown(std::vector<TileBase*> tiles);
    bool IsLevelOver();
    bool IsBusy();

    tn::Subscription _onLoadStage;  // ends with this checker
    // Tray tiles whose landing has been checked; a tile that leaves the tray leaves this set.
    std::unordered_set<const TileBase*> _landedTiles;
};
