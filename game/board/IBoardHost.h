#pragma once
// What the board asks of the level scene's UI manager: the busy flag, the live record, the tray,
// the heads-up coins and the level-end screens. The in-game UI manager implements it, so the board
// needs nothing from the screens above it.
#include "board/eFailCase.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class GameData;
class TileBase;
class TileChecker;

class IBoardHost {
public:
    virtual ~IBoardHost() = default;
    virtual bool IsAnyActing() const = 0;
    // `writer` names the setter (class::operation), kept with the flag for the driver and the busy watch.
    virtual void SetIsAnyActing(bool on, std::string_view writer) = 0;
    virtual GameData& LiveRecord() = 0;
    virtual TileChecker* BoardTileChecker() = 0;
    // At every stage load: empties the tray and refreshes the heads-up labels.
    virtual void ResetDatas(bool isLoadingNextStage) = 0;
    virtual void MakeReward_OnTileMatched(int stackedCoin, std::vector<TileBase*> tileList, float delay) = 0;
    virtual void OpenLevelClearPopup() = 0;
    virtual void OpenLevelFailPopup(eFailCase failCase) = 0;
    virtual void OpenDailyLevelRewardPopup(std::function<void()> callback) = 0;
    virtual void ShowStageLoadFailed(const std::string& problem) = 0;
};
