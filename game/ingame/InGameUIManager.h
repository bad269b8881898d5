#pragma once
// The level scene's UI manager: owns the busy flag that gates all play input, wires the board's
// events to the tray, keeps the heads-up labels (stage number, coins collected) and animates the
// coins of coin triples into the coin counter. It opens the level-end screens when the tray reports
// a clear or a loss, and shows the message of a stage that cannot be loaded.
// Sections: fields | busy flag and set-up | stage events | coins | level end.
#include "board/IBoardHost.h"
#include "board/eFailCase.h"
#include "core/Event.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "render/Camera.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "uiframework/UIManagerBase.h"

#include <functional>
#include <string>
#include <vector>

class GameManager;
class StageManager;
class TileBase;
class TileChecker;

class InGameUIManager : public UIManagerBase, public IBoardHost {
public:
    // --- Fields, after the base's ---
    // The scene's manager; looked up among the scene's objects when not set.
    static InGameUIManager* Instance();

    tn::Ref<tn::Camera> UICam;  // interface camera; none while the canvas draws in screen space

private:
    tn::Ref<GameManager> _gm;
    tn::Ref<StageManager> _sm;

public:
    tn::Ref<TileChecker> tileChecker;
    bool bFocusEachItemUIs = false;
    tn::Ref<tn::Transform> ingameCoinUITrm;  // where coin icons fly to
    tn::Ref<tn::Text> ingameCoinText;        // the in-game coin counter's number
    // Heads-up labels of the stand-in display; the message tells of a stage that cannot be loaded.
    tn::Ref<tn::Text> stageText;
    tn::Ref<tn::Text> messageText;
    tn::Ref<tn::Transform> messagePanel;
    // Set by the scene builder while no scene loader calls CloseLoadingScreenAfterInit: the first
    // frame then sets the scene up and starts the level itself.
    bool startLevelOnStart = false;

    // --- Busy flag and set-up ---
    bool IsAnyActing() const override { return isAnyActing; }
    void SetIsAnyActing(bool on) override { isAnyActing = on; }
    void CloseLoadingScreenAfterInit(std::function<void()> callback) override;
    bool isInitialized() const { return _initialized; }
    GameData& LiveRecord() override { return gameData; }
    TileChecker* BoardTileChecker() override;
    // The root canvas (parent of popups and reward flights); the scene builder sets it.
    void SetRootCanvas(tn::Transform* canvas) { rootCvs = canvas; }

    // --- Stage events ---
    // At every stage load: empties the tray and refreshes the heads-up labels.
    void ResetDatas(bool isLoadingNextStage) override;

    // --- Coins ---
    // The counter counts up from `stackedCoin` by one per tile of a matched coin triple.
    void MakeReward_OnTileMatched(int stackedCoin, std::vector<TileBase*> tileList, float delay) override;

    // --- Level end ---
    static constexpr float kLevelEndFade = 0.25f;
    // The tray's clear: opens "LevelClear", which pays, advances the stage and offers the next one.
    void OpenLevelClearPopup() override;
    // The loss: tells "LevelFail" why (through `setLevelFailPopup`) and opens it.
    void OpenLevelFailPopup(eFailCase failCase) override;
    // LevelFailPopup::Set(failCase) on this scene's fail screen, returning the screen to open. The
    // level-end screens sit above this folder, so app/ fills it in; while empty the screen opens
    // without its reason.
    static inline std::function<PopupScreen*(eFailCase)> setLevelFailPopup;
    // The weekly daily-bonus reward screen; runs `callback` when it closes (at once for now).
    void OpenDailyLevelRewardPopup(std::function<void()> callback) override;
    // A stage whose files cannot be built: the message stays on an empty board, nothing is busy,
    // and it offers to try the stage again or to move on to the next one.
    void ShowStageLoadFailed(const std::string& problem) override;
    // The two ways out of a stage that could not be loaded, in one place so the lobby can take
    // over here once it exists.
    void RetryFailedStage();
    void SkipFailedStage();
    // The buttons under the load-failure message (made the first time it shows).
    tn::Ref<tn::Button> retryBtn;
    tn::Ref<tn::Button> nextBtn;
    // A level-end screen (clear or fail) is open or opening.
    bool isLevelEnding() const;
    // The back key (Escape, Backspace, a phone's back button, the driver's `key back`) on this
    // frame. Until the pause popup exists it only says so in the log; a later step subscribes here.
    tn::Event<> OnBackKey;
    // The text of the message on screen ("" when none).
    std::string shownMessage() const;

protected:
    bool IsLevelScene() const override { return true; }
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    GameManager* GM();
    StageManager* SM();
    TileChecker* Checker();
    void RefreshLabels();
    void ShowMessage(const std::string& text);
    void HideMessage();
    // Lays the message panel out for the load failure (taller, with its two buttons) or back.
    void LayOutLoadFailed(bool on);
    tn::Button* MakeChoiceButton(const std::string& name, const std::string& label, float x, const std::string& sprite,
                                 tn::Color outline);
    tn::Routine CoCoins(int stackedCoin, int count, float delay);

    bool _initialized = false;
    bool _loadFailedLayout = false;
    tn::Vector2 _panelSize{};      // the message panel as authored
    tn::Vector2 _textPosition{};
    tn::Vector2 _textSize{};
    float _textFontSize = 0;
    float _authoredOrthoSize = 0;
    tn::Subscription _onLoadStage;  // ends with this manager
    static inline tn::Ref<InGameUIManager> _Instance;
    friend void RegisterInGameUIManagerStatics();
};
