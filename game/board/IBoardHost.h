#pragma once
// What the board asks of the level scene's UI manager: the busy flag, the live record, the heads-up
// coins and the level-end screens. The in-game UI manager implements it and plugs itself into
// Uplink<IBoardHost> while it lives; the board finds it only there and plays on without it. The
// tray is the board's own: the board manager holds it, nothing here hands it out.
#include "board/eFailCase.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class GameData;
class TileBase;

class IBoardHost {
public:
    virtual ~IBoardHost() = default;
    virtual bool IsAnyActing() const = 0;
    // `writer` names the setter (class::operation), kept with the flag for the driver and the busy watch.
    virtual void SetIsAnyActing(bool on, std::string_view writer) = 0;
    virtual GameData& LiveRecord() = 0;
    // At every stage load, after the board has emptied its tray: refreshes the heads-up.
    virtual void ResetDatas(bool isLoadingNextStage) = 0;
    virtual void MakeReward_OnTileMatched(int stackedCoin, std::vector<TileBase*> tileList, float delay) = 0;
    virtual void OpenLevelClearPopup() = 0;
    virtual void OpenLevelFailPopup(eFailCase failCase) = 0;
    virtual void OpenDailyLevelRewardPopup(std::function<void()> callback) = 0;
    virtual void ShowStageLoadFailed(const std::string& problem) = 0;
};
