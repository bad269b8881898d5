#pragma once
// The level-clear screen: queues the clear payout, advances the stored stage at once, fills the
// piggy bank, shows the reward row with its coin shower, the progress box towards the chest of
// every tenth stage, and offers to double the coins, go on to the next stage or go home.
// Sequence per opening: reward set-up (starter pack offer or piggy bank) -> title and reward row
// -> progress box (and the chest) -> double-coin button -> continue and home buttons. The popup
// takes no touches until its buttons have appeared.
// Sections: settings | fields | state | operations | steps.
#include "common/PackageData.h"
#include "common/eRewardType.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "routine/Routine.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "uiframework/PopupScreen.h"
#include "uiframework/RewardUI.h"

#include <functional>
#include <string>
#include <vector>

class GameManager;
class IPooableParticle;
class InGameUIManager;
class StageManager;

class LevelClearPopup : public PopupScreen {
public:
    static constexpr const char* NAME = "LevelClear";

    // --- Settings ---
    int piggyBankStartLevel = 10;   // clears above this stage fill the piggy bank
    int stackCoinPerLevel = 30;     // coins one clear drops into the bank
    float scalingDuration = 0.05f;  // a counter's pulse, and the gap between piggy coins
    float rewardMoveDuration = 0.9f;  // a reward particle's flight, and the pause after the row
    float coinSpawnDelay = 0.025f;    // from one reward particle to the next

    // Payouts of a normal clear, and the chest of every tenth stage.
    static constexpr int kClearCoinsEarly = 10;   // stages up to 20
    static constexpr int kClearCoinsLate = 5;     // stages from 21
    static constexpr int kClearCoinsReplay = 1;   // a stage played after the last one
    static constexpr int kChestCoins = 30;
    static constexpr int kStagesPerChest = 10;
    static constexpr int kLastEarlyStage = 20;

    // Whether a furniture piece can now be built in the lobby, asked of the rooms (IBuildableRooms,
    // served by a folder above this one while it lives). None: nothing is buildable, the mark stays hidden.
    static bool IsBuildableMetaExist();

    // --- Fields (set by the template) ---
    tn::Ref<tn::Transform> piggyBankPanel;
    tn::Ref<tn::Transform> piggyBankIcon;
    tn::Ref<tn::Text> piggyBankAmountText;
    tn::Ref<tn::Transform> piggyBankCoinTargetPoint;  // where the piggy coins land
    tn::Ref<tn::Transform> coinParent;                // where the piggy coins start
    tn::Ref<tn::Transform> rewardContent;             // the reward row
    std::string rewardUIPrefab = "Objects/RewardUI";
    tn::Ref<tn::Text> topText;                        // the title, revealed letter by letter
    tn::Ref<tn::Transform> progressBox;
    tn::Ref<tn::Image> progressBar;                   // filled horizontally, 0..1
    tn::Ref<tn::Text> progressText;
    tn::Ref<tn::Transform> chest;
    tn::Ref<tn::Button> continueBtn;
    tn::Ref<tn::Button> homeBtn;
    tn::Ref<tn::Button> doubleCoinBtn;
    tn::Ref<tn::Text> coinText;
    tn::Ref<tn::Transform> coinImgTrm;
    tn::Ref<tn::Text> lifeText;
    tn::Ref<tn::Transform> lifeImgTrm;
    tn::Ref<tn::Transform> buildableMark;

    // --- State of the opening ---
    bool isClearedStage = false;  // the stage was played after the last stage of the game
    double coinAmount = 0;        // the coins the popup's counter shows (fractions while counting)
    int lifeCount = 0;
    int stageIndex = 0;           // the stage that comes next

    void Init() override;

    // --- Inspection (tests, the driver) ---
    const PackageData& ClearPackage() const { return _clearPackage; }
    const std::vector<tn::Ref<RewardUI>>& RewardItems() const { return _rewardItems; }
    IPooableParticle* Celebration() const;
    // The payout of a normal clear of stage `s`.
    static int ClearCoinsFor(int s, bool isClearedStage);
    // "level_clear_" and the stage in at least three digits.
    static std::string ClearEventName(int s);

    // The steps, public so each can be followed on its own.
    void OnClearNormalMode();
    void OnClearDailyBonusMode();
    void CheckPiggyBankAnimPlayable();
    void PlayPiggyBankAnim();
    void CheckEnoughCoinStackedInPiggybank();
    void PiggybankUIOff();
    void PlayClearAnimation();
    // Types the title in on the ribbon (once per opening), then runs `then`.
    void RevealTitle(std::function<void()> then);
    void LevelBoxAnim();
    void CheckEnabledDoubleCoinRewardAD(bool bForcePlay);
    void ActivateBtns();

protected:
    void Awake() override;
    void OnPopup() override;
    void OnClose() override;
    void DoScreeOn(bool on) override;

private:
    InGameUIManager* UI() const;
    bool IsNormalStage() const;
    void ShowCoinAmount();
    void OnFocusItem(eRewardType type, bool on);
    void OnContinuePressed();
    void OnHomePressed();
    void OnDoubleCoinPressed();
    void OnDoubleCoinWatched();
    void OpenChestReward();
    void ShowBuildableMark();
    void ShowCelebration();
    void PulseCoinIcon();
    void ClearRewardItems();

    tn::Routine CoRewardAnim(std::function<void()> end);
    tn::Routine CoMakeRewardParticle(tn::Ref<tn::Transform> target, tn::Vector2 startPoint, eRewardType type,
                                     int amount);
    tn::Routine CoPiggyCountUp(int old, std::function<void()> end);

    tn::Ref<InGameUIManager> _ui;
    tn::Ref<StageManager> _sm;
    tn::Ref<GameManager> _gm;
    PackageData _clearPackage{0};
    std::vector<tn::Ref<RewardUI>> _rewardItems;
    tn::Ref<IPooableParticle> _celebration;
    tn::Ref<tn::Transform> _continueBtnParent;
    tn::Vector3 chestOriginPos{};
    float randRadius = 0;
    double _piggyShown = 0;
    bool _titleRevealed = false;  // this opening's title is on its ribbon
};
