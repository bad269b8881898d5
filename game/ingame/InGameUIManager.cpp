#include "ingame/InGameUIManager.h"

#include "board/GameManager.h"
#include "board/StageManager.h"
#include "board/TileBase.h"
#include "board/TileChecker.h"
#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Screen.h"
#include "core/Transform.h"
#include "core/World.h"
#include "common/PrefKeys.h"
#include "render/Camera.h"
#include "storage/PlayerPrefs.h"
#include "support/Util.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"
#include "ui/Text.h"

#include <fmt/format.h>

#include <algorithm>

using namespace tn;

namespace {
constexpr int kFrameRate = 60;
constexpr float kAuthoredAspect = 0.5625f;  // 9 : 16
constexpr float kMaxZoom = 100.0f;
constexpr float kCoinPunch = 0.25f;
constexpr float kCoinPunchDuration = 0.25f;
} // namespace

InGameUIManager* InGameUIManager::Instance() {
    if (InGameUIManager* m = _Instance.Get(); m && !m->IsDestroying()) return m;
    _Instance = World::FindObjectOfType<InGameUIManager>();
    return _Instance.Get();
}

void InGameUIManager::Awake() {
    UIManagerBase::Awake();
    _Instance = this;
}

void InGameUIManager::Start() {
    UIManagerBase::Start();
    if (startLevelOnStart && !_initialized) {
        Ref<InGameUIManager> self = this;
        CloseLoadingScreenAfterInit([self] {
            if (InGameUIManager* m = self.Get())
                if (StageManager* sm = m->SM()) sm->LoadStage(false, nullptr);
        });
    }
}

void InGameUIManager::OnDestroy() {
    // A stand-in message that was showing no longer holds the popup count.
    if (_levelEnding) Util::SetPopupCount(Util::PopupCount() - 1);
    _levelEnding = false;
    if (StageManager* sm = _sm.Get(); sm && _loadStageToken) sm->OnLoadStage -= _loadStageToken;
}

GameManager* InGameUIManager::GM() {
    if (!_gm) _gm = GameManager::Instance();
    return _gm.Get();
}

StageManager* InGameUIManager::SM() {
    if (!_sm) _sm = StageManager::Instance();
    return _sm.Get();
}

TileChecker* InGameUIManager::Checker() { return tileChecker.Get(); }

// ---------------------------------------------------------------- busy flag and set-up

void InGameUIManager::CloseLoadingScreenAfterInit(std::function<void()> callback) {
    _initialized = true;
    Application::SetTargetFrameRate(kFrameRate);
    // (The room picture behind the board and its cover fit come with the rooms.)

    // Screens narrower than 9 : 16 zoom out so the board keeps its full width.
    const float ratio = Screen::height() > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height())
                                             : kAuthoredAspect;
    const float zoom = std::clamp(kAuthoredAspect / ratio, 1.0f, kMaxZoom);
    Camera* board = Camera::main();
    if (Camera* ui = UICam.Get()) {
        ui->orthographicSize *= zoom;
        if (board && board != ui) board->orthographicSize = ui->orthographicSize;
    } else if (board) {
        if (_authoredOrthoSize <= 0) _authoredOrthoSize = board->orthographicSize;
        board->orthographicSize = _authoredOrthoSize * zoom;
    }

    GameManager* gm = GM();
    StageManager* sm = SM();
    Ref<InGameUIManager> self = this;
    if (gm) {
        gm->OnTileInserted = [self](TileBase* tile) {
            InGameUIManager* m = self.Get();
            if (TileChecker* checker = m ? m->Checker() : nullptr) checker->OnNewTileArrived(tile);
        };
        gm->OnTileUndo = [self](TileBase* tile) {
            InGameUIManager* m = self.Get();
            if (!m || !tile) return;
            m->SetIsAnyActing(false);
            tile->UpdateAroundTile();
            tile->CheckIAmFront();
            tile->ColliderOn(true);
            if (TileChecker* checker = m->Checker()) checker->SortTiles();
        };
    }
    // (The booster buttons are connected here once they exist.)
    if (sm) {
        if (_loadStageToken) sm->OnLoadStage -= _loadStageToken;
        _loadStageToken = sm->OnLoadStage += [self] {
            if (InGameUIManager* m = self.Get()) m->RefreshLabels();
        };
        sm->InitStageUI.Invoke();
    }
    // (The scene's popups are registered here once they exist.)
    RefreshLabels();
    if (callback) callback();
}

// ---------------------------------------------------------------- stage events

void InGameUIManager::ResetDatas(bool /*isLoadingNextStage*/) {
    if (TileChecker* checker = Checker()) checker->ResetDatas();
    HideMessage();
    RefreshLabels();
}

void InGameUIManager::RefreshLabels() {
    StageManager* sm = SM();
    if (Text* label = stageText.Get(); label && sm) {
        std::string text = sm->stageType == eStageType::DailyBonus ? std::string("Daily bonus")
                                                                    : fmt::format("Level {}", sm->StageIndex());
        if (sm->subStageCount > 1) text += fmt::format("   {}/{}", sm->subStageIndex, sm->subStageCount);
        label->SetText(text);
    }
    if (Text* coins = ingameCoinText.Get()) {
        const TileChecker* checker = Checker();
        coins->SetText(std::to_string(checker ? checker->collectedCoin : 0));
    }
}

// ---------------------------------------------------------------- coins

void InGameUIManager::MakeReward_OnTileMatched(int stackedCoin, std::vector<TileBase*> tileList, float delay) {
    StartRoutine(CoCoins(stackedCoin, static_cast<int>(tileList.size()), delay));
}

Routine InGameUIManager::CoCoins(int stackedCoin, int count, float delay) {
    // (Coin icons flying from the tiles come with the reward animation; the counter counts now.)
    for (int i = 0; i < count; ++i) {
        if (Text* coins = ingameCoinText.Get()) coins->SetText(std::to_string(stackedCoin + i + 1));
        if (Transform* target = ingameCoinUITrm.Get()) {
            TweenManager::KillTarget(target, true);
            Tweens::PunchScale(target, {kCoinPunch, kCoinPunch, kCoinPunch}, kCoinPunchDuration, 10, 1);
        }
        co_await WaitForSeconds(delay);
    }
}

// ---------------------------------------------------------------- level end (stand-in)

void InGameUIManager::OpenLevelClearPopup() {
    if (_levelEnding) return;
    if (GameManager* gm = GM()) gm->isTimerRunning = false;
    Ref<InGameUIManager> self = this;
    StartRoutine(CoLevelEnd("Level cleared!", [self] {
        InGameUIManager* m = self.Get();
        StageManager* sm = m ? m->SM() : nullptr;
        if (!sm) return;
        if (sm->stageType == eStageType::Normal && !sm->IsLastStageCleared()) {
            const int next = sm->StageIndex() + 1;
            sm->ForceSetStageIndex(next);
            PlayerPrefs::SetInt(PrefKeys::StageIndex, next);
        }
        sm->stageType = eStageType::Normal;  // a daily bonus level would return to the lobby
        if (GameManager* gm = m->GM()) {
            gm->playType = PlayType::ContinueStart;
            gm->clearType = ClearType::ContinueClear;
        }
        sm->LoadStage(false, nullptr);
    }));
}

void InGameUIManager::OpenLevelFailPopup(eFailCase failCase) {
    if (_levelEnding) return;
    Ref<InGameUIManager> self = this;
    const char* message = failCase == eFailCase::TimeOver ? "Time's up \xe2\x80\x94 try again" : "Tray full \xe2\x80\x94 try again";
    StartRoutine(CoLevelEnd(message, [self] {
        InGameUIManager* m = self.Get();
        StageManager* sm = m ? m->SM() : nullptr;
        if (!sm) return;
        sm->subStageIndex = 1;  // the stage restarts from its first part
        if (GameManager* gm = m->GM()) {
            gm->isTimerRunning = false;  // the board build starts the clock again, from 65 s
            gm->playType = PlayType::FailedRetry;
            gm->clearType = ClearType::RetryClear;
        }
        sm->LoadStage(false, nullptr);
    }));
}

void InGameUIManager::OpenDailyLevelRewardPopup(std::function<void()> callback) {
    if (callback) callback();
}

void InGameUIManager::ShowStageLoadFailed(const std::string& /*problem*/) {
    // Stays on the empty board; the level entry returns to the lobby here once there is one.
    ShowMessage("This level could not be loaded");
}

Routine InGameUIManager::CoLevelEnd(std::string message, std::function<void()> then) {
    // Counts as an open popup, as the level-end screens will: touches and further level-end
    // reports wait until it is gone.
    _levelEnding = true;
    Util::SetPopupCount(Util::PopupCount() + 1);
    ShowMessage(message);
    co_await WaitForSeconds(messageDuration);
    HideMessage();
    Util::SetPopupCount(Util::PopupCount() - 1);
    _levelEnding = false;
    if (then) then();
}

void InGameUIManager::ShowMessage(const std::string& text) {
    if (Text* label = messageText.Get()) label->SetText(text);
    if (Transform* panel = messagePanel.Get()) panel->gameObject()->SetActive(true);
    else if (Text* label = messageText.Get()) label->gameObject()->SetActive(true);
}

void InGameUIManager::HideMessage() {
    if (Transform* panel = messagePanel.Get()) panel->gameObject()->SetActive(false);
    else if (Text* label = messageText.Get()) label->gameObject()->SetActive(false);
}

std::string InGameUIManager::shownMessage() const {
    const Text* label = messageText.Get();
    if (!label || !label->gameObject()->activeInHierarchy()) return "";
    return label->text();
}
