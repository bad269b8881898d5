#pragma once
// The weekly reward of the daily bonus levels, shown on a Sunday when all seven days were played,
// before the level-clear screen: three boxes, the first opened for free, the others for 10 coins
// each. Leaving opens the rest for show only, flies the won coins to the level's coin counter and
// adds them to the level's reward.
// Sections: fields | opening | boxes | amounts | leaving.
#include "core/Ref.h"
#include "core/Transform.h"
#include "routine/Routine.h"
#include "uiframework/PopupScreen.h"
#include "uiframework/RewardBoxUI.h"

#include <functional>
#include <vector>

class InGameUIManager;
struct PackageData;

class DailyLevelRewardPopup : public PopupScreen {
public:
    static constexpr int openBoxCost = 10;
    static constexpr float kSpawnSeconds = 0.5f;
    static constexpr float kSpawnInterval = 0.15f;
    static constexpr float kExitGrowDelay = 0.3f;
    static constexpr float kExitGrowSeconds = 0.3f;
    static constexpr float kWaitAllOpened = 3.3f;
    static constexpr float kWaitSomeClosed = 4.0f;

    // --- Fields ---
private:
    tn::Ref<InGameUIManager> _ingameUIManager;

public:
    std::vector<tn::Ref<RewardBoxUI>> boxUIs;  // set by the template
    bool isGrantedFreeReward = false;
    bool isUnBoxing = false;
    int collectedCoinByOpenBoxes = 0;
    int openedBoxCount = 0;

    // --- Opening ---
    void Init() override;

    // --- Boxes ---
    // A press on box `index`: the free one, or one bought for 10 coins.
    void OnClickBox(int index);
    void UnBox(int index);
    // Every closed box's button takes presses exactly while 10 coins are there; open boxes lose theirs.
    void RefreshBoxes();
    // Grows `btnTrm` in after `interval` seconds; `callback` (may be empty) runs when it is in.
    void SpawnBox(tn::Transform* btnTrm, float interval, std::function<void()> callback);

    // --- Amounts ---
    // The free box pays about three times the level's coin-tile coins; a paid box 30-50 % of the
    // week's boosters (at most 500), or 11-30 when they were worth under 100.
    int GetRandomBoxRewardCoinAmount();
    // Adds `coins` to the Coin line of `package`, making the line when the level collected none.
    static void AddCoinsToPackage(PackageData& package, int coins);

    // --- Leaving ---
    // The exit button: the rest opens for show, the coins fly and join the level's reward, and the
    // popup closes a little later (the level-clear screen follows).
    void Leave();
    bool IsLeaving() const { return _leaving; }

protected:
    void Awake() override;
    void OnPopup() override;
    void DoScreeOn(bool on) override;

private:
    tn::Routine CoLeave();
    InGameUIManager* IngameUI();
    bool _leaving = false;
};
