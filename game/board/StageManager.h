#pragma once
// Which stage is played (number, type, sub-stage) and the making of its board: reads the stage's
// sub-stage file, shuffles the kinds of the unlocked tiles, spawns one pooled tile per record,
// drops them in, then hands the board to play (or to a tutorial). Also answers the level-end
// questions: is the review prompt due, is an interstitial due.
// Sections: fields | stage number | loading | sub-stages | tutorials, review, ads | lifecycle.
#include "board/MapData.h"
#include "board/TileData.h"
#include "board/eSpecialTile.h"
#include "common/eStageType.h"
#include "board/eTile.h"
#include "core/Event.h"
#include "core/Ref.h"
#include "core/Singleton.h"
#include "common/PackageData.h"
#include "render/Sprite.h"
#include "resources/TextAsset.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GameManager;
class IBoardHost;

class StageManager : public tn::Singleton<StageManager> {
public:
    static constexpr const char* TILE_PREFAB_PATH = "Objects/TilePrefab";
    static constexpr const char* TILE_SPRITE_PATH = "Sprites/TileSprites/";
    static constexpr float TILE_DROP_HEIGHT = 15.0f;
    static constexpr float TILE_DROP_INTERVAL = 0.015f;

    // --- Fields ---
    eStageType stageType = eStageType::Normal;  // set by whoever starts a level
    int subStageIndex = 1;                      // 1-based
    float tileLoadDuration = 1.0f;              // one tile's fall, and the build's final wait
    int subStageCount = 0;
    int firstReviewPopupOpenLevel = 25;

private:
    int stageIndex = 1;  // the current normal stage (StageIndex)

public:
    bool isReviewPopupOpenedCurrentStage = false;
    std::map<eTile, tn::SpriteRef> basicTileSpriteDict;
    std::map<eSpecialTile, tn::SpriteRef> specialTileSpriteDict;
    tn::Event<> InitStageUI;  // the in-game screen has been set up
    tn::Event<> OnLoadStage;  // a stage's files have been loaded
    std::vector<tn::TextAsset> mapDataTexts;  // element k - 1 is the file named k
    std::function<PackageData()> GetCollectedPackageDatas;  // installed by the tray
    std::function<int()> GetUsedCoinAmount;                 // installed by the tray
    PackageData calculatedDailyLevelRewardPackageData;

    // Why the last board could not be built ("" when it was): names the folder or file.
    std::string lastLoadError;

    // The lesson and the review prompt come from above this folder: Uplink<IStageTutorial>,
    // Uplink<IReviewPrompt>. The interstitial after a clear is the ad manager's, asked directly.

    // --- Stage number ---
    int StageIndex() const { return stageIndex; }
    // Clamped: <= 0 stores 1, above the number of normal stages stores that number.
    void SetStageIndex(int value);
    void ForceSetStageIndex(int value) { stageIndex = value; }
    // The stored "StageIndex" is beyond the last normal stage.
    bool IsLastStageCleared() const;
    // The stage whose files are loaded (differs from StageIndex when replaying after the last).
    int loadedStageNumber() const { return _loadedStageNumber; }
    const std::string& loadedStageFolder() const { return _stageFolder; }

    // --- Loading ---
    // Starts a level or its next sub-stage; `callback` runs once the board is playable (unless a
    // tutorial starts).
    void LoadStage(bool isLoadingNextStage, std::function<void()> callback = nullptr);
    void MapDataLoad();
    void ResetDatas(bool isLoadingNextStage);
    // Swaps the (kind, special type) pairs of the unlocked records at random.
    void ShuffleUnLockedTiles(std::vector<TileData>& tileDatas);
    void LogData_PlayerFunnel();
    tn::SpriteRef GetTypeSprite(const TileData& tileData) const;
    // The loaded layer of a file layer (three times it), kept within the range whose draw order
    // fits an integer.
    static int32_t ScaledLayer(int32_t fileLayer);
    // The board-building routine is running.
    bool IsLoading() const;
    // The records of the sub-stage on the board.
    std::shared_ptr<MapData> currentMapData() const { return _mapData; }

    // --- Sub-stages ---
    bool TryLoadNextSubStage(bool loadNext);

    // --- Tutorials, review, ads ---
    bool CheckTutorialStage();
    bool IsReviewPopupStage() const;
    bool ExposeReviewPopup();
    bool CheckAdsOnClearStage();
    void PlayAds(bool bPlayFirstTime);

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    GameManager* GM();
    IBoardHost* UI();
    void LoadSprites();
    int ChooseStageNumber();
    tn::Routine CoLoadTiles(std::function<void()> callback);
    // No board can be built: one log line, a message, and nothing left busy.
    void FailLoad(const std::string& problem);

    tn::Ref<GameManager> _gm;
    tn::RoutineHandle _loadRoutine;
    std::shared_ptr<MapData> _mapData;
    std::string _stageFolder;
    int _loadedStageNumber = 0;
    int _replayStageNumber = 0;  // kept for the later sub-stages of a replayed level
};
