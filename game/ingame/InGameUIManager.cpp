/*
 * Runs the screen side of a level scene: background, camera zoom, booster buttons, labels, flying
 * coins, end screens and the message for a failed load. CloseLoadingScreenAfterInit wires all of
 * this first and only then runs its callback, which may load the stage. After that the board calls
 * in with events, and routines spread the coin icons over time. Those routines outlive single
 * frames, so they hold refs and check them on use, and _coinRound tells the coins of matches in an
 * earlier level from those of the current one. The end screens exclude each other through the game
 * manager's won and lost flags.
 */
#include "ingame/InGameUIManager.h"

#include "board/GameManager.h"
#include "board/StageManager.h"
#include "board/TileBase.h"
#include "board/TileChecker.h"
#include "ingame/ILevelFailScreen.h"
#include "common/CachedLookup.h"
#include "common/GameStatics.h"
#include "common/Uplink.h"
#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/RectTransform.h"
#include "core/Screen.h"
#include "core/Random.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "core/World.h"
#include "input/Input.h"
#include "common/PrefKeys.h"
#include "render/Camera.h"
#include "services/AnalyticsSystem.h"
#include "storage/PlayerPrefs.h"
#include "support/Util.h"
#include "uiframework/RewardParticleUI.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

using namespace tn;

namespace {
constexpr int kFrameRate = 60;
// Upper limit of the zoom for extremely narrow screens.
constexpr float kMaxZoom = 100.0f;
// Size and length of the counter's punch when a matched tile has no icon to fly.
constexpr float kCoinPunch = 0.25f;
constexpr float kCoinPunchDuration = 0.25f;
// Coin icons: the straight shot and the curved flight before it, seconds.
constexpr float kCoinShotDuration = 0.65f;
constexpr float kCoinCurveDuration = 0.85f;
constexpr float kCoinRise = 1.0f;  // a triple's icons start one unit above their tiles
// A burst launches at most this many icons; larger amounts are spread over them as bigger counter
// steps.
constexpr int kMaxBurstCoins = 7;
constexpr float kBurstGap = 0.11f;
constexpr float kBurstSettle = 1.2f;
// The load-failure message: a taller panel, the line on top, two choices below (canvas units).
constexpr float kFailedPanelHeight = 380;
constexpr float kFailedTextY = 85;
constexpr float kFailedTextHeight = 130;
constexpr float kFailedFontSize = 44;
// Distance of each button from the panel's centre, one to the left and one to the right. At 360
// wide they leave a gap of 40 between them.
constexpr float kChoiceX = 200;
constexpr float kChoiceY = -85;
constexpr Vector2 kChoiceSize{360, 120};
constexpr float kChoiceFontSize = 44;
// The popups' buttons: green to play on, blue for the other way; labels outlined in the dark shade.
constexpr const char* kRetrySprite = "Sprites/Popup/ButtonGreen";
constexpr const char* kNextSprite = "Sprites/Popup/ButtonBlue";
// Outline width as a share of the font size: 44 times 0.08 gives 3.52 units.
constexpr float kChoiceOutlineShare = 0.08f;
} // namespace

InGameUIManager* InGameUIManager::Instance() {
    // A manager already being destroyed is passed over, so a caller during a scene change gets the
    // next one if the search finds it. The result may be null.
    if (InGameUIManager* m = _Instance.Get(); m && !m->IsDestroying()) return m;
    _Instance = World::FindObjectOfType<InGameUIManager>();
    return _Instance.Get();
}

void InGameUIManager::Awake() {
    UIManagerBase::Awake();
    _Instance = this;
    // The board reaches this screen through the uplink; OnDestroy unplugs with the same owner.
    Uplink<IBoardHost>::Plug(this, this);
}

void InGameUIManager::Start() {
    UIManagerBase::Start();
    // Skipped when set-up has already run from elsewhere. A second run would multiply the
    // background scale and the UI camera's size again.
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
    // Everything below runs only in a frame where the back key went down.
    if (!tn::Input::backKeyDown()) return;
    if (OnBackKey.Count() == 0) Log::Info("back key: nothing in this scene answers it");
    OnBackKey.Invoke();
}

void InGameUIManager::OnDestroy() {
    // A level left while paused (or while the continue offer waits) must not freeze the next scene.
    Time::SetTimeScale(1);
    Uplink<IBoardHost>::Unplug(this);
    UIManagerBase::OnDestroy();
}

GameManager* InGameUIManager::GM() { return CachedInstance(_gm); }

StageManager* InGameUIManager::SM() { return CachedInstance(_sm); }

TileChecker* InGameUIManager::Checker() { return tileChecker.Get(); }

// ---------------------------------------------------------------- busy flag and set-up

float InGameUIManager::ZoomForAspect(float ratio) {
    // Written as a negation so that NaN is caught along with zero and negative ratios. For a
    // layout authored at 9:16, a 1080 x 2400 screen has a ratio of 0.45 and gets 0.5625 / 0.45 =
    // 1.25; wider screens stay at 1.
    if (!(ratio > 0)) return 1;
    return std::clamp(AUTHORED_ASPECT / ratio, 1.0f, kMaxZoom);
}

float InGameUIManager::CoverScale(Vector2 canvas, Vector2 picture) {
    if (!(picture.x > 0) || !(picture.y > 0)) return 1;
    // The larger ratio wins, so no side is left uncovered. A 1080 x 1920 picture on a 1080 x 2400
    // canvas scales by 1.25 to 1350 x 2400 and overlaps by 135 on the left and right.
    return std::max(canvas.x / picture.x, canvas.y / picture.y);
}

std::string InGameUIManager::CurrentRoomName() const {
    const std::vector<std::string>& names = Util::GetRoomNameArray();
    if (names.empty()) return "";
    // roomIndex counts from 1. Values below that give the first room, and values past the end give
    // the last.
    const int i = std::clamp(gameData.roomIndex - 1, 0, static_cast<int>(names.size()) - 1);
    return names[static_cast<size_t>(i)];
}

// The order matters: the load handler is subscribed before InitStageUI fires and before the
// callback can load a stage, so the first load already sets the booster items and labels.
void InGameUIManager::CloseLoadingScreenAfterInit(std::function<void()> callback) {
    _initialized = true;
    Application::SetTargetFrameRate(kFrameRate);
    SetRoomBackground();
    ApplyCameraZoom();

    StageManager* sm = SM();
    Ref<InGameUIManager> self = this;
    ConnectBoosters();
    if (sm) {
        _onLoadStage = sm->OnLoadStage.Subscribe([self] {
            InGameUIManager* m = self.Get();
            if (!m) return;
            // Same order as the table in ConnectBoosters: slot i of itemUIList must show the type
            // whose action its button runs.
            static constexpr eRewardType kTypes[] = {eRewardType::PutDown, eRewardType::Shuffle, eRewardType::Undo};
            for (size_t i = 0; i < m->itemUIList.size() && i < std::size(kTypes); ++i)
                if (ItemUI* item = m->itemUIList[i].Get()) item->Set(kTypes[i]);
            m->RefreshLabels();
        });
        sm->InitStageUI.Invoke();
    }
    SetPopupDict();
    RefreshLabels();
    if (callback) callback();
}

void InGameUIManager::SetRoomBackground() {
    SpriteRenderer* img = roomImg.Get();
    if (!img) return;
    const std::string path = ROOM_BACK_PATH + CurrentRoomName();
    SpriteRef picture = Sprite::Load(path);
    if (!picture) {
        Log::Warning("level background: no picture at '{}', showing '{}'", path, ROOM_BACK_FALLBACK);
        picture = Sprite::Load(ROOM_BACK_FALLBACK);
    }
    // If even the fallback is missing, the renderer keeps its sprite and size, and the scaling
    // below works from those.
    if (picture) {
        img->sprite = picture;
        img->size = picture->size();  // canvas units: the picture as authored for 1080 x 1920
    }
    // Cover: the shorter way fits, the longer way runs past the screen's edges.
    auto* canvas = rootCvs ? dynamic_cast<RectTransform*>(rootCvs.Get()) : nullptr;
    Transform* parent = img->transform()->parent();
    if (!canvas || !parent) return;
    const float scale = CoverScale(canvas->sizeDelta(), img->drawSize());
    // Multiplies the scale the parent already has, so each further call would enlarge the picture
    // again.
    parent->SetLocalScale(parent->localScale() * scale);
}

void InGameUIManager::ApplyCameraZoom() {
    // Screens narrower than 9 : 16 zoom out so the board keeps its full width.
    auto* canvas = rootCvs ? dynamic_cast<RectTransform*>(rootCvs.Get()) : nullptr;
    // The canvas shape is preferred, then the screen's. With neither, the authored ratio remains
    // and the zoom is 1.
    float ratio = AUTHORED_ASPECT;
    if (canvas && canvas->sizeDelta().y > 0) ratio = canvas->sizeDelta().x / canvas->sizeDelta().y;
    else if (Screen::height() > 0) ratio = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    const float zoom = ZoomForAspect(ratio);
    Camera* board = Camera::main();
    if (Camera* ui = UICam.Get()) {
        // Changes the UI camera's size in place, so it builds on the current value. The board
        // camera copies the result, which keeps both views at the same scale.
        ui->orthographicSize *= zoom;
        if (board && board != ui) board->orthographicSize = ui->orthographicSize;
    } else if (board) {
        // The untouched size is kept from the first call, so repeated calls start from it: 10 at
        // zoom 1.25 gives 12.5 each time.
        if (_authoredOrthoSize <= 0) _authoredOrthoSize = board->orthographicSize;
        board->orthographicSize = _authoredOrthoSize * zoom;
    }
}

// Ties each booster slot to its board action by position. Slots beyond the table, or empty ones,
// get no handler.
void InGameUIManager::ConnectBoosters() {
    struct Booster {
        const char* name;
        bool (*act)(TileChecker&);
    };
    static constexpr Booster kBoosters[] = {
        {"PutDown", [](TileChecker& c) { return c.PutDown(false, false); }},
        {"Shuffle", [](TileChecker& c) { return c.Shuffle(); }},
        {"Undo", [](TileChecker& c) { return c.Undo(); }},
    };
    Ref<InGameUIManager> self = this;
    for (size_t i = 0; i < itemUIList.size() && i < std::size(kBoosters); ++i) {
        ItemUI* item = itemUIList[i].Get();
        if (!item) continue;
        const Booster b = kBoosters[i];
        item->SetBtn([self, b] {
            InGameUIManager* m = self.Get();
            TileChecker* checker = m ? m->Checker() : nullptr;
            // An action that returns false did not happen: it is not logged, and the item is told
            // so through the returned false.
            if (!checker || !b.act(*checker)) return false;
            StageManager* stage = m->SM();
            AnalyticsSystem::EventLog("ItemUsed",
                                      {"ItemUsed_Level", stage ? stage->StageIndex() : 0, "ItemUsed_Type", b.name});
            return true;
        });
    }
}

// ---------------------------------------------------------------- stage events

void InGameUIManager::ResetDatas(bool isLoadingNextStage) {
    // (The board has emptied its tray already.)
    if (!isLoadingNextStage) ++_coinRound;
    // Also takes back the taller layout and the two buttons of a failed load.
    HideMessage();
    RefreshLabels();
}

void InGameUIManager::StopBoardWaits() {
    if (GameManager* gm = GM()) gm->StopBoardWaits();
}

void InGameUIManager::RefreshLabels() {
    StageManager* sm = SM();
    if (Text* label = stageText.Get(); label && sm) {
        std::string text = sm->stageType == eStageType::DailyBonus ? std::string("Daily bonus")
                                                                    : fmt::format("Level {}", sm->StageIndex());
        // Only levels with several parts show the suffix, as in "Level 12   1/2".
        if (sm->subStageCount > 1) text += fmt::format("   {}/{}", sm->subStageIndex, sm->subStageCount);
        label->SetText(text);
    }
    if (Text* coins = ingameCoinText.Get()) {
        const TileChecker* checker = Checker();
        // Writes the board's own total at once, without waiting for icons; no checker reads as 0.
        coins->SetText(std::to_string(checker ? checker->collectedCoin : 0));
    }
}

// ---------------------------------------------------------------- coins

void InGameUIManager::MakeReward_OnTileMatched(int stackedCoin, std::vector<TileBase*> tileList, float delay) {
    // The routine waits between tiles, and a matched tile may be gone by its turn. Refs let it
    // notice that, where the raw pointers would dangle.
    std::vector<Ref<TileBase>> tiles(tileList.begin(), tileList.end());
    StartRoutine(CoCoins(stackedCoin, std::move(tiles), delay));
}

Routine InGameUIManager::CoCoins(int stackedCoin, std::vector<Ref<TileBase>> tiles, float delay) {
    Ref<InGameUIManager> self = this;
    // Remembers the round this match belongs to, to compare after each wait and again when an icon
    // lands.
    const int round = _coinRound;
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (round != _coinRound) co_return;  // a new level started: its counter starts at 0
        // stackedCoin is the total before this match: with 6 stacked and three tiles, the counter
        // shows 7, 8 and 9.
        const int shown = stackedCoin + static_cast<int>(i) + 1;
        TileBase* tile = tiles[i].Get();
        Camera* cam = Camera::main();
        RewardParticleUI* coin = nullptr;
        if (tile && cam) {
            const Vector3 at = tile->transform()->position();
            // Tiles live in the board's world while icons start from a screen position, so the
            // raised point goes through the main camera.
            const Vector3 screen = cam->WorldToScreenPoint({at.x, at.y + kCoinRise, at.z});
            coin = TakeRewardParticle({screen.x, screen.y});
        }
        if (coin) {
            coin->SetBasicDatas(eRewardType::Coin, 0, kCoinShotDuration, kCoinCurveDuration)
                ->SetIsFloater(true)
                ->Move(
                    ingameCoinUITrm.Get(),
                    [self, shown, round] {
                        InGameUIManager* m = self.Get();
                        // The icon may land after a new level began, and its number would then
                        // overwrite the fresh counter.
                        if (!m || m->_coinRound != round) return;
                        if (Text* coins = m->ingameCoinText.Get()) coins->SetText(std::to_string(shown));
                        m->OnRewardParticleArrvied(eRewardType::Coin, m->ingameCoinUITrm.Get());
                    },
                    Ease::OutBack, true);
        } else {
            // No icon to fly (no pool, or the tile is gone): the counter still counts.
            if (Text* coins = ingameCoinText.Get()) coins->SetText(std::to_string(shown));
            if (Transform* target = ingameCoinUITrm.Get()) {
                // Tiles follow each other quickly, so the previous punch is ended before the next
                // one starts on the same transform.
                TweenManager::KillTarget(target, true);
                Tweens::PunchScale(target, {kCoinPunch, kCoinPunch, kCoinPunch}, kCoinPunchDuration, 10, 1);
            }
        }
        co_await WaitForSeconds(delay);
    }
}

// Flies `amount` coins from one point to `target`, counting up from `start`. With bUpdateText
// false the icons fly and the counter's text stays as it is.
void InGameUIManager::PlayIngameCoinAnim(int start, int amount, Vector2 startPoint, Transform* target, bool bUpdateText) {
    StartRoutine(CoCoinBurst(start, amount, startPoint, target, bUpdateText));
}

Routine InGameUIManager::CoCoinBurst(int start, int amount, Vector2 startPoint, Ref<Transform> target, bool bUpdateText) {
    // An amount of zero or less gives no icons, and the guard on the next line avoids dividing by
    // zero.
    const int n = std::min(amount, kMaxBurstCoins);
    const double step = n > 0 ? static_cast<double>(amount) / n : 0;
    Ref<InGameUIManager> self = this;
    for (int i = 0; i < n; ++i) {
        // Scatters the starting points so the icons do not lie on top of each other.
        const Vector2 offset{static_cast<float>(Random::Range(-70, 20)), static_cast<float>(Random::Range(-30, 30))};
        // Rounded to the nearest, halves to even.
        const int shown = start + static_cast<int>(std::nearbyint(step * (i + 1)));
        if (RewardParticleUI* coin = TakeRewardParticle(startPoint + offset)) {
            coin->SetBasicDatas(eRewardType::Coin, 0, kCoinShotDuration, kCoinCurveDuration)
                ->SetIsCurveMoving(false)
                ->Move(
                    target.Get(),
                    [self, target, shown, bUpdateText] {
                        InGameUIManager* m = self.Get();
                        if (!m) return;
                        if (bUpdateText)
                            if (Text* coins = m->ingameCoinText.Get()) coins->SetText(std::to_string(shown));
                        m->OnRewardParticleArrvied(eRewardType::Coin, target.Get());
                    },
                    Ease::OutBack, true);
        } else if (bUpdateText) {
            // With no icon available the number is written straight away, so the counter still
            // reaches its total.
            if (Text* coins = ingameCoinText.Get()) coins->SetText(std::to_string(shown));
        }
        co_await WaitForSeconds(kBurstGap);
    }
    // Longer than the 0.65 s shot, so the routine ends after the last icon has had time to land.
    co_await WaitForSeconds(kBurstSettle);
}

// ---------------------------------------------------------------- level end

void InGameUIManager::OpenLevelClearPopup() {
    // One outcome per level: the first decided wins.
    if (GameManager* gm = GM(); gm && gm->isGameOvered) {
        Log::Warning("level clear asked for a level already lost; the fail screen stays");
        return;
    }
    // The screen is looked up by name, and a scene without one logs a warning and opens nothing.
    PopupScreen* clear = GetUI("LevelClear");
    if (!clear) {
        Log::Warning("level cleared, but this scene has no \"LevelClear\" screen");
        return;
    }
    clear->ScreenOn(true, kLevelEndFade);
}

void InGameUIManager::OpenLevelFailPopup(eFailCase failCase) {
    // The mirror of the check in OpenLevelClearPopup: a level already won cannot be lost
    // afterwards.
    if (GameManager* gm = GM(); gm && gm->isLevelCleared) {
        Log::Warning("level fail asked for a level already won; the clear stands");
        return;
    }
    ILevelFailScreen* failScreen = Uplink<ILevelFailScreen>::Get();
    // A plugged-in fail screen is told the reason and names the screen to open. The lookup by name
    // serves only when nothing is plugged in, not when the plugged one returns null.
    PopupScreen* fail = failScreen ? failScreen->SetLevelFailPopup(failCase) : GetUI("LevelFail");
    if (!fail) {
        Log::Warning("level lost, but this scene has no \"LevelFail\" screen");
        return;
    }
    fail->ScreenOn(true, kLevelEndFade);
}

bool InGameUIManager::isLevelEnding() const {
    // The weekly reward counts as well because it comes before the clear screen. Screens this
    // scene lacks are passed over.
    for (const char* name : {"LevelClear", "LevelFail", "DailyLevelReward"})
        if (const PopupScreen* p = GetUI(name); p && p->IsShown()) return true;
    return false;
}

void InGameUIManager::OpenDailyLevelRewardPopup(std::function<void()> callback) {
    PopupScreen* reward = GetUI("DailyLevelReward");
    if (!reward) {
        Log::Warning("the week's daily levels are done, but this scene has no \"DailyLevelReward\" screen");
        // Without the reward screen the continuation runs at once; otherwise the level's end would
        // stop here.
        if (callback) callback();
        return;
    }
    // Runs after whatever was already waiting for it to close.
    std::function<void()> before = std::move(reward->callback);
    reward->callback = [before = std::move(before), callback = std::move(callback)] {
        if (before) before();
        if (callback) callback();
    };
    reward->ScreenOn(true, kLevelEndFade);
}

void InGameUIManager::ShowStageLoadFailed(const std::string& /*problem*/) {
    // Stays on the empty board (the loader has logged why) until the player picks a way out.
    ShowMessage("This level could not be loaded");
    // Comes after the message is set, and swaps the panel to the layout with the two choices.
    LayOutLoadFailed(true);
}

void InGameUIManager::RetryFailedStage() {
    StageManager* sm = SM();
    if (!sm) return;
    Log::Info("stage load failed: trying stage {} again", sm->StageIndex());
    // The first argument tells a later part of a level from its beginning: a failure in part 2
    // passes true, one in part 1 passes false.
    sm->LoadStage(sm->subStageIndex > 1, nullptr);
}

void InGameUIManager::SkipFailedStage() {
    StageManager* sm = SM();
    if (!sm) return;
    // (With a lobby this returns home instead.)
    if (sm->stageType == eStageType::Normal) {
        // Capped at the number of maps. On the last one `next` equals the current index, so
        // nothing is saved and the same stage is loaded again.
        const int next = std::min(sm->StageIndex() + 1, Util::GetMapCount());
        if (next > sm->StageIndex()) {
            sm->ForceSetStageIndex(next);
            SaveData();  // the record first, then the stage
            PlayerPrefs::SetInt(PrefKeys::StageIndex, next);
        }
    }
    // Set for both stage types. A failed daily bonus level keeps the player's stage index and
    // falls back to the normal stage there, and part counting restarts at 1.
    sm->stageType = eStageType::Normal;
    sm->subStageIndex = 1;
    Log::Info("stage load failed: moving on to stage {}", sm->StageIndex());
    sm->LoadStage(false, nullptr);
}

Button* InGameUIManager::MakeChoiceButton(const std::string& name, const std::string& label, float x,
                                          const std::string& sprite, Color outline) {
    Transform* panel = messagePanel.Get();
    // LayOutLoadFailed has checked that the panel exists before it calls this.
    GameObject* go = GameObject::CreateUI(name, panel);
    // Anchored to the panel's centre, so the button keeps its place relative to it when the
    // panel's height changes.
    go->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {x, kChoiceY}, kChoiceSize);
    auto* img = go->AddComponent<Image>();
    img->sprite = Sprite::Load(sprite);
    // The border is set on the sprite itself; with the sliced type the corners keep their shape
    // while the middle stretches to the button's size.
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
    // A repeated call must stop here. A second "on" would save the tall layout as the normal one,
    // and an "off" without an "on" would restore sizes that were not saved.
    if (!panel || !text || on == _loadFailedLayout) return;
    if (on) {
        // The normal geometry is taken afresh on each switch to the tall layout, then written back
        // by the branch below.
        _panelSize = panel->sizeDelta();
        _textPosition = text->anchoredPosition();
        _textSize = text->sizeDelta();
        _textFontSize = label->fontSize();
        panel->SetSizeDelta({_panelSize.x, kFailedPanelHeight});
        text->SetAnchoredPosition({0, kFailedTextY});
        text->SetSizeDelta({_textSize.x, kFailedTextHeight});
        label->SetFontSize(kFailedFontSize);
        Ref<InGameUIManager> self = this;
        // The buttons are made on the first failure and only shown or hidden afterwards, so each
        // click handler is attached once.
        if (!retryBtn) {
            retryBtn = MakeChoiceButton("retryBtn", "Try again", -kChoiceX, kRetrySprite, retryOutline);
            retryBtn->onClick += [self] {
                if (InGameUIManager* m = self.Get()) m->RetryFailedStage();
            };
        }
        if (!nextBtn) {
            nextBtn = MakeChoiceButton("nextBtn", "Next level", kChoiceX, kNextSprite, nextOutline);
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
    // Without a panel the label is switched on by itself; HideMessage makes the same choice in
    // reverse.
    if (Transform* panel = messagePanel.Get()) panel->gameObject()->SetActive(true);
    else if (Text* label = messageText.Get()) label->gameObject()->SetActive(true);
}

void InGameUIManager::HideMessage() {
    // Restores the normal sizes before hiding, so the next plain message does not appear in the
    // tall panel.
    LayOutLoadFailed(false);
    if (Transform* panel = messagePanel.Get()) panel->gameObject()->SetActive(false);
    else if (Text* label = messageText.Get()) label->gameObject()->SetActive(false);
}

std::string InGameUIManager::shownMessage() const {
    const Text* label = messageText.Get();
    // HideMessage leaves the old text in the label, so visibility decides here; a label under a
    // hidden panel counts as no message.
    if (!label || !label->gameObject()->activeInHierarchy()) return "";
    return label->text();
}

void RegisterInGameUIManagerStatics() {
    // Registers a reset that empties the cached instance, after which Instance() searches the
    // world again.
    GameStatics::Register("InGameUIManager::_Instance", [] { InGameUIManager::_Instance = {}; });
}
