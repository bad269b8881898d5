#pragma once
// The level scene's UI manager: sets the scene up once the scene change hands it over (frame rate,
// the room's picture behind the board, the camera zoom for the screen's shape, the board's events,
// the booster buttons, the popups), owns the busy flag that gates all play input, keeps the
// heads-up labels (stage number, coins collected) and flies coins into the coin counter. It opens
// the level-end screens when the tray reports a clear or a loss, and shows the message of a stage
// that cannot be loaded. Leaving the scene puts the game's time back to normal speed.
// Sections: fields | busy flag and set-up | stage events | coins | level end.
#include "board/IBoardHost.h"
#include "board/eFailCase.h"
#include "core/Event.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "ingame/ItemUI.h"
#include "render/Camera.h"
#include "render/SpriteRenderer.h"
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
    std::vector<tn::Ref<ItemUI>> itemUIList;  // the booster buttons: PutDown, Shuffle, Undo
    bool bFocusEachItemUIs = false;
    // The room's picture behind the board. Every canvas draws over the world, so it is a sprite
    // that a camera of its own draws first, in canvas units (one unit a canvas unit); its parent
    // carries the cover fit.
    tn::Ref<tn::SpriteRenderer> roomImg;
    tn::Ref<tn::Transform> ingameCoinUITrm;  // where coin icons fly to
    tn::Ref<tn::Text> ingameCoinText;        // the in-game coin counter's number
    // Heads-up labels of the stand-in display; the message tells of a stage that cannot be loaded.
    tn::Ref<tn::Text> stageText;
    tn::Ref<tn::Text> messageText;
    tn::Ref<tn::Transform> messagePanel;
    // The outlines of the load-failure choices' labels: the dark shades of their green and blue
    // buttons (template settings).
    tn::Color retryOutline = tn::Color::black();
    tn::Color nextOutline = tn::Color::black();
    // Set by the scene builder while no scene loader calls CloseLoadingScreenAfterInit: the first
    // frame then sets the scene up and starts the level itself.
    bool startLevelOnStart = false;

    static constexpr const char* ROOM_BACK_PATH = "Sprites/RoomSprites/IngameBack/";
    // Shown when the room has no picture of its own yet.
    static constexpr const char* ROOM_BACK_FALLBACK = "Sprites/Board/BoardBackdrop";
    static constexpr float AUTHORED_ASPECT = 0.5625f;  // 9 : 16

    // --- Busy flag and set-up ---
    bool IsAnyActing() const override { return UIManagerBase::IsAnyActing(); }
    void SetIsAnyActing(bool on, std::string_view writer) override { UIManagerBase::SetIsAnyActing(on, writer); }
    void CloseLoadingScreenAfterInit(std::function<void()> callback) override;
    // The current room's name (the record's roomIndex, 1-based, clamped into the room list).
    // Stands in for the room catalogue's answer until it arrives.
    std::string CurrentRoomName() const;
    // How much the board cameras zoom out on a screen of this width over height (1 at 9 : 16 or wider).
    static float ZoomForAspect(float ratio);
    // The scale that makes a picture of w x h cover a canvas of W x H.
    static float CoverScale(tn::Vector2 canvas, tn::Vector2 picture);
    bool isInitialized() const { return _initialized; }
    GameData& LiveRecord() override { return gameData; }
    // The root canvas (parent of popups and reward flights); the scene builder sets it.
    void SetRootCanvas(tn::Transform* canvas) { rootCvs = canvas; }

    // --- Stage events ---
    // At every stage load, after the board has emptied its tray: hides the message and refreshes
    // the heads-up labels; a new level (not its next sub-stage) starts its coin counter at 0.
    void ResetDatas(bool isLoadingNextStage) override;
    // Every pending wait of the board (pops, the wait before the next sub-stage or the clear, a
    // put-down, a shuffle) stops; for a leave, whose scene change takes a moment.
    void StopBoardWaits();

    // --- Coins ---
    // The counter counts up from `stackedCoin` by one per tile of a matched coin triple.
    void MakeReward_OnTileMatched(int stackedCoin, std::vector<TileBase*> tileList, float delay) override;
    // A burst of at most seven coin icons from `startPoint` (screen pixels) to `target`; with
    // `bUpdateText` the counter counts from `start` up to `start` + `amount` as they land.
    void PlayIngameCoinAnim(int start, int amount, tn::Vector2 startPoint, tn::Transform* target, bool bUpdateText);

    // --- Level end ---
    static constexpr float kLevelEndFade = 0.25f;
    // The tray's clear: opens "LevelClear", which pays, advances the stage and offers the next one.
    void OpenLevelClearPopup() override;
    // The loss: tells "LevelFail" why (through Uplink<ILevelFailScreen>) and opens it.
    void OpenLevelFailPopup(eFailCase failCase) override;
    // The weekly daily-bonus reward screen; runs `callback` when it closes (at once when the scene has none).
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
    // A level-end screen (clear, fail or the weekly reward) is open or opening.
    bool isLevelEnding() const;
    // The back key (Escape, Backspace, a phone's back button, the driver's `key back`) on this
    // frame; the heads-up display pauses the level on it.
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
    void SetRoomBackground();
    void ApplyCameraZoom();
    void ConnectBoosters();
    tn::Routine CoCoins(int stackedCoin, std::vector<tn::Ref<TileBase>> tiles, float delay);
    tn::Routine CoCoinBurst(int start, int amount, tn::Vector2 startPoint, tn::Ref<tn::Transform> target, bool bUpdateText);

    bool _initialized = false;
    int _coinRound = 0;  // one per level: coin icons of an earlier level no longer count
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
