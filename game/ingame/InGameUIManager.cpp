#include "ingame/InGameUIManager.h"

#include "board/GameManager.h"
#include "board/StageManager.h"
#include "board/TileBase.h"
#include "board/TileChecker.h"
#include "common/CachedLookup.h"
#include "common/GameStatics.h"
#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/RectTransform.h"
#include "core/Screen.h"
#include "core/Transform.h"
#include "core/World.h"
#include "input/Input.h"
#include "common/PrefKeys.h"
#include "render/Camera.h"
#include "storage/PlayerPrefs.h"
#include "support/Util.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/Image.h"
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
// The load-failure message: a taller panel, the line on top, two choices below (canvas units).
constexpr float kFailedPanelHeight = 380;
constexpr float kFailedTextY = 85;
constexpr float kFailedTextHeight = 130;
constexpr float kFailedFontSize = 44;
constexpr float kChoiceX = 200;
constexpr float kChoiceY = -85;
constexpr Vector2 kChoiceSize{360, 120};
constexpr float kChoiceFontSize = 44;
// The popups' buttons: green to play on, blue for the other way; labels outlined in the dark shade.
constexpr const char* kRetrySprite = "Sprites/Popup/ButtonGreen";
constexpr Color kRetryOutline = Color::FromRGB(0x3E8A32);
constexpr const char* kNextSprite = "Sprites/Popup/ButtonBlue";
constexpr Color kNextOutline = Color::FromRGB(0x2A78A8);
constexpr float kChoiceOutlineShare = 0.08f;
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

void InGameUIManager::Update() {
    UIManagerBase::Update();
    if (!tn::Input::backKeyDown()) return;
    if (OnBackKey.Count() == 0) Log::Info("back key: nothing to close yet (the pause popup comes later)");
    OnBackKey.Invoke();
}

void InGameUIManager::OnDestroy() {
    UIManagerBase::OnDestroy();
}

GameManager* InGameUIManager::GM() { return CachedInstance(_gm); }

StageManager* InGameUIManager::SM() { return CachedInstance(_sm); }

TileChecker* InGameUIManager::Checker() { return tileChecker.Get(); }

TileChecker* InGameUIManager::BoardTileChecker() { return Checker(); }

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
        _onLoadStage = sm->OnLoadStage.Subscribe([self] {
            if (InGameUIManager* m = self.Get()) m->RefreshLabels();
        });
        sm->InitStageUI.Invoke();
    }
    SetPopupDict();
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

// ---------------------------------------------------------------- level end

void InGameUIManager::OpenLevelClearPopup() {
    PopupScreen* clear = GetUI("LevelClear");
    if (!clear) {
        Log::Warning("level cleared, but this scene has no \"LevelClear\" screen");
        return;
    }
    clear->ScreenOn(true, kLevelEndFade);
}

void InGameUIManager::OpenLevelFailPopup(eFailCase failCase) {
    PopupScreen* fail = setLevelFailPopup ? setLevelFailPopup(failCase) : GetUI("LevelFail");
    if (!fail) {
        Log::Warning("level lost, but this scene has no \"LevelFail\" screen");
        return;
    }
    fail->ScreenOn(true, kLevelEndFade);
}

bool InGameUIManager::isLevelEnding() const {
    for (const char* name : {"LevelClear", "LevelFail"})
        if (const PopupScreen* p = GetUI(name); p && p->IsShown()) return true;
    return false;
}

void InGameUIManager::OpenDailyLevelRewardPopup(std::function<void()> callback) {
    if (callback) callback();
}

void InGameUIManager::ShowStageLoadFailed(const std::string& /*problem*/) {
    // Stays on the empty board (the loader has logged why) until the player picks a way out.
    ShowMessage("This level could not be loaded");
    LayOutLoadFailed(true);
}

void InGameUIManager::RetryFailedStage() {
    StageManager* sm = SM();
    if (!sm) return;
    Log::Info("stage load failed: trying stage {} again", sm->StageIndex());
    sm->LoadStage(sm->subStageIndex > 1, nullptr);
}

void InGameUIManager::SkipFailedStage() {
    StageManager* sm = SM();
    if (!sm) return;
    // (With a lobby this returns home instead.)
    if (sm->stageType == eStageType::Normal) {
        const int next = std::min(sm->StageIndex() + 1, Util::GetMapCount());
        if (next > sm->StageIndex()) {
            sm->ForceSetStageIndex(next);
            PlayerPrefs::SetInt(PrefKeys::StageIndex, next);
        }
    }
    sm->stageType = eStageType::Normal;
    sm->subStageIndex = 1;
    Log::Info("stage load failed: moving on to stage {}", sm->StageIndex());
    sm->LoadStage(false, nullptr);
}

Button* InGameUIManager::MakeChoiceButton(const std::string& name, const std::string& label, float x,
                                          const std::string& sprite, Color outline) {
    Transform* panel = messagePanel.Get();
    GameObject* go = GameObject::CreateUI(name, panel);
    go->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {x, kChoiceY}, kChoiceSize);
    auto* img = go->AddComponent<Image>();
    img->sprite = Sprite::Load(sprite);
    if (img->sprite) img->sprite->border = {56, 40, 56, 40};
    img->type = ImageType::Sliced;
    auto* button = go->AddComponent<Button>();
    GameObject* labelGo = GameObject::CreateUI("Label", go->transform());
    labelGo->rectTransform()->Stretch(12, 16, 12, 8);  // above the button's darker base
    auto* text = labelGo->AddComponent<Text>();
    text->SetText(label);
    text->SetFontSize(kChoiceFontSize);
    text->SetColor(Color::white());
    text->SetAlignment(Alignment::MiddleCenter);
    text->SetDisplayFace(true);
    text->SetOutline(outline, kChoiceFontSize * kChoiceOutlineShare);
    return button;
}

void InGameUIManager::LayOutLoadFailed(bool on) {
    Transform* panelT = messagePanel.Get();
    Text* label = messageText.Get();
    auto* panel = panelT ? dynamic_cast<RectTransform*>(panelT) : nullptr;
    auto* text = label ? dynamic_cast<RectTransform*>(label->transform()) : nullptr;
    if (!panel || !text || on == _loadFailedLayout) return;
    if (on) {
        _panelSize = panel->sizeDelta();
        _textPosition = text->anchoredPosition();
        _textSize = text->sizeDelta();
        _textFontSize = label->fontSize();
        panel->SetSizeDelta({_panelSize.x, kFailedPanelHeight});
        text->SetAnchoredPosition({0, kFailedTextY});
        text->SetSizeDelta({_textSize.x, kFailedTextHeight});
        label->SetFontSize(kFailedFontSize);
        Ref<InGameUIManager> self = this;
        if (!retryBtn) {
            retryBtn = MakeChoiceButton("retryBtn", "Try again", -kChoiceX, kRetrySprite, kRetryOutline);
            retryBtn->onClick += [self] {
                if (InGameUIManager* m = self.Get()) m->RetryFailedStage();
            };
        }
        if (!nextBtn) {
            nextBtn = MakeChoiceButton("nextBtn", "Next level", kChoiceX, kNextSprite, kNextOutline);
            nextBtn->onClick += [self] {
                if (InGameUIManager* m = self.Get()) m->SkipFailedStage();
            };
        }
    } else {
        panel->SetSizeDelta(_panelSize);
        text->SetAnchoredPosition(_textPosition);
        text->SetSizeDelta(_textSize);
        label->SetFontSize(_textFontSize);
    }
    if (Button* b = retryBtn.Get()) b->gameObject()->SetActive(on);
    if (Button* b = nextBtn.Get()) b->gameObject()->SetActive(on);
    _loadFailedLayout = on;
}

void InGameUIManager::ShowMessage(const std::string& text) {
    if (Text* label = messageText.Get()) label->SetText(text);
    if (Transform* panel = messagePanel.Get()) panel->gameObject()->SetActive(true);
    else if (Text* label = messageText.Get()) label->gameObject()->SetActive(true);
}

void InGameUIManager::HideMessage() {
    LayOutLoadFailed(false);
    if (Transform* panel = messagePanel.Get()) panel->gameObject()->SetActive(false);
    else if (Text* label = messageText.Get()) label->gameObject()->SetActive(false);
}

std::string InGameUIManager::shownMessage() const {
    const Text* label = messageText.Get();
    if (!label || !label->gameObject()->activeInHierarchy()) return "";
    return label->text();
}

void RegisterInGameUIManagerStatics() {
    GameStatics::Register("InGameUIManager::_Instance", [] { InGameUIManager::_Instance = {}; });
    GameStatics::Register("InGameUIManager::setLevelFailPopup", [] { InGameUIManager::setLevelFailPopup = {}; });
}
