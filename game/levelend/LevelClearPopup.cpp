/*
 * Pays for a cleared level and then plays the payment out as a chain of animations, each starting
 * the next from its callback. OnPopup resets the screen and branches by stage type; from there the
 * path runs through the piggy bank, the title, the reward row, the progress box or chest, and the
 * double-coin offer to the buttons. The record and stage are saved at the start of the chain, so
 * the animations only show what is already kept or owed. The steps share _clearPackage, while
 * coinAmount is just the number on display. A step whose object is absent calls its successor
 * directly, because a broken link would leave the buttons locked.
 */
#include "levelend/LevelClearPopup.h"

#include "board/GameManager.h"
#include "board/StageManager.h"
#include "board/TileChecker.h"
#include "common/PrefKeys.h"
#include "common/GameClock.h"
#include "common/Uplink.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Screen.h"
#include "economy/PiggyBankPopup.h"
#include "economy/StarterPackPopup.h"
#include "ingame/InGameUIManager.h"
#include "levelend/IBuildableRooms.h"
#include "resources/Templates.h"
#include "services/AdManager.h"
#include "services/AnalyticsSystem.h"
#include "storage/PlayerPrefs.h"
#include "support/EffectManager.h"
#include "support/GameObjectPoolManager.h"
#include "support/IPooableParticle.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "tween/Sequence.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"
#include "ui/CanvasGroup.h"
#include "uiframework/RewardParticleUI.h"
#include "uiframework/ISceneLoader.h"
#include "uiframework/RewardPopup.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace tn;

namespace {

// A celebration plays behind the panel of the popup it celebrates (over its dimmed backdrop), so it
// never covers the popup's numbers nor a popup opened above; on the effects canvas it would draw
// over every popup. The next use of the pooled effect takes it back to that canvas.
void LevelClearBehindPanel(IPooableParticle* effect, PopupScreen* popup) {
    if (!effect || !popup) return;
    Transform* t = effect->transform();
    t->SetParent(popup->transform(), true);
    t->SetSiblingIndex(1);  // just above the backdrop, the popup's first child
}

constexpr float kClearPanelGrow = 0.3f;
constexpr float kClearButtonGrow = 0.25f;
constexpr float kClearMarkGrow = 0.4f;
constexpr float kClearTitleReveal = 0.65f;
constexpr float kClearItemGap = 0.6f;
constexpr float kClearRowDelay = 0.1f;
constexpr float kClearShowerLaunchGap = 0.045f;
constexpr float kClearShowerGrow = 0.2f;
constexpr float kClearShowerScale = 0.7f;
constexpr float kClearPiggyFlight = 0.8f;
constexpr float kClearPiggySettle = 0.5f;
constexpr float kClearChestGrowScale = 3.0f;
constexpr float kClearChestFlight = 0.8f;
constexpr float kClearDoubleShrink = 0.6f;
constexpr int kClearMaxShowerCoins = 7;
constexpr const char* kClearLoadingKey = "loading_script_load";

// The halves are taken in whole pixels: a width of 1081 gives 540.
Vector3 ClearScreenCentre() {
    return {static_cast<float>(Screen::width() / 2), static_cast<float>(Screen::height() / 2), 0};
}

const char* LevelClearDayName(DayOfWeek day) {
    static const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const int i = static_cast<int>(day);
    // A value outside 0 to 6 reads as Sunday, so the table is never indexed beyond its seven
    // names.
    return i >= 0 && i < 7 ? names[i] : "Sunday";
}

} // namespace

// ---------------------------------------------------------------- settings

int LevelClearPopup::ClearCoinsFor(int s, bool cleared) {
    // A replay is tested first, so it pays the replay amount whatever the stage number.
    if (cleared) return kClearCoinsReplay;
    return s <= kLastEarlyStage ? kClearCoinsEarly : kClearCoinsLate;
}

// Padded to three digits: stage 7 gives level_clear_007, and 1234 keeps all four digits.
std::string LevelClearPopup::ClearEventName(int s) { return fmt::format("level_clear_{:03d}", s); }

IPooableParticle* LevelClearPopup::Celebration() const { return _celebration.Get(); }

InGameUIManager* LevelClearPopup::UI() const { return _ui.Get(); }

bool LevelClearPopup::IsNormalStage() const {
    // With no StageManager the stage counts as normal; OnClearNormalMode then finds nothing to pay
    // for and logs it.
    const StageManager* sm = _sm.Get();
    return !sm || sm->stageType == eStageType::Normal;
}

// ---------------------------------------------------------------- creation and opening

void LevelClearPopup::Awake() {
    PopupScreen::Awake();
    InGameUIManager* ui = InGameUIManager::Instance();
    if (!ui) return;  // built in a scene without a level: nothing to point at
    _ui = ui;
    _sm = StageManager::Instance();
    _gm = GameManager::Instance();
    // The level's coin and life flights land on this screen's counters, also while it is closed.
    ui->topBarCoinUITrm = coinImgTrm;
    ui->topBarLifeUITrm = lifeImgTrm;
    if (Button* btn = continueBtn.Get()) ui->startBtnTrm = btn->transform();
}

void LevelClearPopup::Init() {
    // An eighth of the screen's width: on a screen 1080 wide, coins scatter up to 135 to either
    // side.
    randRadius = static_cast<float>(Screen::width()) * 0.125f;
    // The chest later flies to the middle of the screen, so its resting place is noted before
    // anything moves it; OnPopup and the chest's burst put it back there.
    if (Transform* c = chest.Get()) chestOriginPos = c->localPosition();
    Ref<LevelClearPopup> self = this;
    if (Button* btn = continueBtn.Get()) {
        btn->onClick += [self] {
            if (LevelClearPopup* p = self.Get()) p->OnContinuePressed();
        };
        // OnFocusItem lifts the button onto another canvas and needs this parent to return it.
        _continueBtnParent = btn->transform()->parent();
    }
    if (Button* btn = homeBtn.Get())
        btn->onClick += [self] {
            if (LevelClearPopup* p = self.Get()) p->OnHomePressed();
        };
    if (Button* btn = doubleCoinBtn.Get())
        btn->onClick += [self] {
            if (LevelClearPopup* p = self.Get()) p->OnDoubleCoinPressed();
        };
    if (InGameUIManager* ui = UI()) {
        // FocusItemUI holds a single function, so the earlier one is kept and called first;
        // replacing it outright would cut off whoever set it.
        std::function<void(eRewardType, bool)> before = ui->FocusItemUI;
        ui->FocusItemUI = [self, before](eRewardType type, bool on) {
            if (before) before(type, on);
            if (LevelClearPopup* p = self.Get()) p->OnFocusItem(type, on);
        };
    }
}

void LevelClearPopup::OnFocusItem(eRewardType, bool on) {
    InGameUIManager* ui = UI();
    Button* btn = continueBtn.Get();
    if (!ui || !btn || ui->bFocusEachItemUIs) return;
    // Only while this screen is up: a closed screen's button must not appear over the board.
    if (on && !IsShown()) return;
    // A booster flying to the continue button is shown over everything while it lands.
    Transform* to = on ? ui->RootCvs() : _continueBtnParent.Get();
    // Switching the focus off is let through even when the screen has closed, so a lifted button
    // always finds its way back to its parent.
    if (to) btn->transform()->SetParent(to, true);
}

// Replaces the running fade with a new one for opening or closing. Without a canvas group there is
// nothing to fade and it returns.
void LevelClearPopup::DoScreeOn(bool on) {
    CanvasGroup* group = cvsGroup.Get();
    if (!group) return;
    TweenManager::KillTarget(group, true);
    Tween& fade = FadeForScreenOn(on);
    // Touches are taken only once the buttons have appeared.
    if (on) group->blocksRaycasts = false;
    // A duration of zero or less is finished on the spot instead of waiting for the tween to run.
    if (fadeDuration <= 0) fade.Complete();
}

void LevelClearPopup::OnClose() {
    // Hidden but still referenced, so ShowCelebration can replay the same effect at the next
    // opening.
    if (IPooableParticle* effect = _celebration.Get()) effect->gameObject()->SetActive(false);
    PopupScreen::OnClose();
}

// Puts every animated part back to its starting state before paying, because the same popup object
// is opened again for later levels and an earlier run may have been cut short.
void LevelClearPopup::OnPopup() {
    // Awake leaves these empty when it ran without a level, so they are looked up again here.
    if (!_ui) {
        _ui = InGameUIManager::Instance();
        _sm = StageManager::Instance();
        _gm = GameManager::Instance();
    }
    if (GameManager* gm = _gm.Get()) gm->isTimerRunning = false;

    // Parts that aren't set go in as empty Refs and are skipped. Each tween is killed before the
    // scale is zeroed; one still running would write its own scale over it on the next frame.
    for (const Ref<Transform>& t : {doubleCoinBtn ? Ref<Transform>(doubleCoinBtn->transform()) : Ref<Transform>(),
                                    continueBtn ? Ref<Transform>(continueBtn->transform()) : Ref<Transform>(),
                                    homeBtn ? Ref<Transform>(homeBtn->transform()) : Ref<Transform>(), progressBox,
                                    piggyBankPanel, buildableMark})
        if (Transform* tr = t.Get()) {
            TweenManager::KillTarget(tr);
            tr->SetLocalScale({0, 0, 0});
        }
    if (Button* btn = continueBtn.Get()) btn->interactable = false;
    if (Transform* c = chest.Get()) {
        TweenManager::KillTarget(c);
        c->SetLocalPosition(chestOriginPos);
        c->SetLocalScale({1, 1, 1});
    }
    if (Text* title = topText.Get()) {
        TweenManager::KillTarget(title);
        // Nothing of the title shows until RevealTitle types it out.
        title->SetMaxVisibleCharacters(0);
    }
    _titleRevealed = false;

    const StageManager* sm = _sm.Get();
    // Read before the stage index moves on. It decides three things: the replay payment, whether
    // the stage advances, and whether the progress box plays.
    isClearedStage = sm && sm->IsLastStageCleared();

    InGameUIManager* ui = UI();
    if (ui) {
        // The count starts from the record as it stands before this clear is paid, so the coins
        // that fly in later can raise it.
        coinAmount = ui->gameData.coin;
        lifeCount = ui->gameData.heartCount;
    }
    ShowCoinAmount();
    if (Text* t = lifeText.Get()) t->SetText(std::to_string(lifeCount));
    if (ui && ui->UpdateCoinText) ui->UpdateCoinText(std::to_string(static_cast<int>(coinAmount)));

    // Stays off through the whole chain; ActivateBtns turns it on at the end.
    if (CanvasGroup* group = cvsGroup.Get()) group->blocksRaycasts = false;

    if (IsNormalStage()) OnClearNormalMode();
    else OnClearDailyBonusMode();
}

void LevelClearPopup::ShowCoinAmount() {
    // coinAmount carries fractions while coins land, so it is rounded for display: 107.14 shows as
    // 107.
    if (Text* t = coinText.Get()) t->SetText(std::to_string(static_cast<long long>(std::nearbyint(coinAmount))));
}

// ---------------------------------------------------------------- payouts

void LevelClearPopup::OnClearNormalMode() {
    StageManager* sm = _sm.Get();
    InGameUIManager* ui = UI();
    if (!sm || !ui) {
        Log::Warning("level clear: no level to pay for");
        return;
    }
    const int s = sm->StageIndex();
    stageIndex = s;

    if (Image* bar = progressBar.Get()) bar->SetFillAmount(0);
    // A multiple of the chest interval shows the full count and not zero. With 10 stages per
    // chest, stage 7 reads 7 / 10 and stage 20 reads 10 / 10.
    const int shownStep = s % kStagesPerChest == 0 ? kStagesPerChest : s % kStagesPerChest;
    if (Text* t = progressText.Get()) t->SetText(fmt::format("{} / {}", shownStep, kStagesPerChest));

    // The coin tiles' coins, flown into the level's counter as their triples popped, are paid with
    // the clear (and doubled with it).
    TileChecker* tray = ui->tileChecker.Get();
    const int tileCoins = tray ? tray->TakeCollectedPackage().GetRewardAmount(eRewardType::Coin) : 0;
    _clearPackage = PackageData(ClearCoinsFor(s, isClearedStage) + tileCoins);
    // The row may still hold the items of the last clear.
    ClearRewardItems();

    // The stamp is written at the first clear beyond stage 60 that finds it empty; later clears
    // leave it alone.
    if (s > 60 && ui->gameData.lastStarterPackOpenedDateTime.empty())
        ui->gameData.lastStarterPackOpenedDateTime = GameClock::Now().ToString();

    // Stays null on all stages but 21, 41 and 61, and also for a player who has paid for a starter
    // pack, or when the popup can't be had. Null means the plain path below.
    StarterPackPopup* starter = nullptr;
    if ((s == 21 || s == 41 || s == 61) && !ui->gameData.IsPaidAnyStarterPack())
        starter = ui->GetUI<StarterPackPopup>(StarterPackPopup::NAME);
    if (starter) {
        Ref<LevelClearPopup> self = this;
        // The offer's own callback is taken over and run first, so whoever set it is still told of
        // the close.
        std::function<void()> before = std::move(starter->callback);
        starter->callback = [self, before] {
            if (before) before();
            LevelClearPopup* p = self.Get();
            InGameUIManager* m = p ? p->UI() : nullptr;
            if (!m) return;
            // Whatever the offer queued flies first; the clear reward waits for the screen's own grant.
            m->GainReward([self] {
                if (LevelClearPopup* q = self.Get()) q->CheckPiggyBankAnimPlayable();
            });
            // Owed since the clear (below); now queued.
            m->StackOwedPackageData(p->_clearPackage);
        };
        // The clear is paid for now, whatever the offer does: owed (and saved) before the stage moves on.
        ui->OweReward(_clearPackage);
        starter->Set()->ScreenOn(true, 0.25f);
    } else {
        // Without an offer the reward is queued directly and the piggy bank step follows at once,
        // with no popup to wait for.
        if (ui->StackPackageData) ui->StackPackageData(_clearPackage);
        CheckPiggyBankAnimPlayable();
    }

    // A replay has been paid by now, but it must not move the stage forward a second time.
    if (isClearedStage) return;
    sm->ForceSetStageIndex(s + 1);
    // From here stageIndex names the next stage, and LevelBoxAnim subtracts 1 to get the cleared
    // one. CoRewardAnim's opening delay makes sure this line has run before that step reads it.
    stageIndex = s + 1;
    // The record (owing this clear) first, then the stage: a crash between the two replays a
    // paid level at worst, never loses one.
    ui->SaveData();
    PlayerPrefs::SetInt(PrefKeys::StageIndex, s + 1);
    // Logged only for stages that fill the chest: with 10 per chest that is 10, 20, 30 and so on.
    if (s % kStagesPerChest == 0) AnalyticsSystem::EventLog(ClearEventName(s), {});
}

// Pays the package that StageManager has already worked out for the daily level. No stage moves on
// here, and the piggy bank is skipped: the chain starts at the title.
void LevelClearPopup::OnClearDailyBonusMode() {
    StageManager* sm = _sm.Get();
    InGameUIManager* ui = UI();
    if (!sm || !ui) return;
    _clearPackage = sm->calculatedDailyLevelRewardPackageData;
    ClearRewardItems();
    _clearPackage.CheckLogGainCoin("DailyBonus");
    // The weekly boxes' coins in it were owed as each box opened; the rest is owed from here.
    ui->StackOwedPackageData(_clearPackage);
    // Saved before the animation, so leaving in the middle of it doesn't lose the reward.
    ui->SaveData();
    PlayClearAnimation();
}

// ---------------------------------------------------------------- piggy bank

void LevelClearPopup::CheckPiggyBankAnimPlayable() {
    InGameUIManager* ui = UI();
    const StageManager* sm = _sm.Get();
    if (!ui || !sm) return;
    const bool active = sm->StageIndex() > piggyBankStartLevel;
    ui->gameData.isPiggyBankActived = active;
    if (active && !ui->gameData.IsPiggyBankFull() && Util::IsNetworkConnected()) PlayPiggyBankAnim();
    else PlayClearAnimation();
}

void LevelClearPopup::PlayPiggyBankAnim() {
    InGameUIManager* ui = UI();
    if (!ui) return;
    GameData& record = ui->gameData;
    const int old = record.stackedCoin;
    // The upper bound is raised to at least 0 because clamp needs low ≤ high. With 990 stored, 20
    // per level and room for 1000, the record ends at 1000, not 1010.
    record.stackedCoin = std::clamp(old + stackCoinPerLevel, 0, std::max(0, record.maxCoinStack));
    ui->SaveData();  // the piggy bank's share of the clear is kept at once too
    // The label still shows the old amount though the record holds the new one; the coins of
    // CoPiggyCountUp make up the difference.
    if (Text* t = piggyBankAmountText.Get()) t->SetText(std::to_string(old));

    SoundManager::PlaySound("Button");
    Transform* panel = piggyBankPanel.Get();
    // With no panel to show, the count-up is skipped and the purchase check follows directly.
    if (!panel) {
        CheckEnoughCoinStackedInPiggybank();
        return;
    }
    Ref<LevelClearPopup> self = this;
    // The ribbon has its title while the piggy bank fills, not an empty band.
    RevealTitle(nullptr);
    Sequence& seq = Sequence::Create();
    seq.Append(Tweens::Scale(panel, 1.0f, kClearPanelGrow)).AppendInterval(0.2f).AppendCallback([self, old] {
        LevelClearPopup* p = self.Get();
        if (!p) return;
        p->StartRoutine(p->CoPiggyCountUp(old, [self] {
            if (LevelClearPopup* q = self.Get()) q->CheckEnoughCoinStackedInPiggybank();
        }));
    });
    // Tied to the panel, so that the KillTarget in OnPopup also stops this sequence when the
    // screen opens again.
    seq.SetTarget(panel);
}

// Sends the level's share into the bank as a stream of coins, each raising the shown amount by an
// equal part, then calls end. The record isn't touched here.
Routine LevelClearPopup::CoPiggyCountUp(int old, std::function<void()> end) {
    // One coin stands for about two, and at least one coin flies. A share of 25 gives 12 coins
    // worth 25 / 12 ≈ 2.08 each; a share of 1 gives a single coin worth 1.
    const int repeat = std::max(1, stackCoinPerLevel / 2);
    const double step = static_cast<double>(stackCoinPerLevel) / repeat;
    _piggyShown = old;
    GameObjectPoolManager* pool = GameObjectPoolManager::Instance();
    int firstSibling = -1;
    Ref<LevelClearPopup> self = this;
    for (int i = 0; i < repeat; ++i) {
        Transform* from = coinParent.Get();
        Transform* to = piggyBankCoinTargetPoint.Get();
        // If the pool or an end point is missing no coin is made, but the loop keeps its pace and
        // end is still called.
        GameObject* go = pool && from && to ? pool->GetGameObject(RewardParticleUI::PATH, transform()) : nullptr;
        RewardParticleUI* coin = go ? go->GetComponent<RewardParticleUI>() : nullptr;
        if (coin) {
            Transform* t = go->transform();
            const Vector3 at = from->position();
            t->SetPosition({at.x, at.y, 0});
            // Each coin is drawn under the one before, so the first stays on top.
            if (firstSibling < 0) {
                t->SetAsLastSibling();
                firstSibling = t->GetSiblingIndex();
            } else {
                t->SetSiblingIndex(firstSibling);
            }
            coin->SetBasicDatas(eRewardType::Coin, 0, 0, kClearPiggyFlight)->SetIsCurveMoving(true);
            coin->Move(
                to,
                [self, step] {
                    LevelClearPopup* p = self.Get();
                    if (!p) return;
                    SoundManager::PlaySound("Button");
                    const int cap = p->UI() ? p->UI()->gameData.maxCoinStack : 0;
                    // Held to the bank's capacity, as the record was, so the label can't run past
                    // a full bank.
                    p->_piggyShown = std::clamp(p->_piggyShown + step, 0.0, static_cast<double>(std::max(0, cap)));
                    if (Text* label = p->piggyBankAmountText.Get())
                        label->SetText(std::to_string(static_cast<long long>(std::floor(p->_piggyShown))));
                    Transform* icon = p->piggyBankIcon.Get();
                    // Coins can land faster than the icon settles; a pulse already running is left
                    // to finish instead of being stacked upon.
                    if (icon && !TweenManager::IsTweening(icon)) {
                        Tweens::ShakeRotation(icon, 0.1f, 20.0f, 10, 10);
                        Sequence& pulse = Sequence::Create();
                        pulse.Append(Tweens::ScaleY(icon, 1.2f, p->scalingDuration))
                            .Append(Tweens::ScaleY(icon, 1.0f, p->scalingDuration));
                        pulse.SetTarget(icon);
                    }
                    if (Transform* land = p->piggyBankCoinTargetPoint.Get()) {
                        const Vector3 at = land->position();
                        EffectManager::Instance()->GetParticle("PopCircle", {at.x, at.y, 0});
                    }
                },
                Ease::Linear, false);
            t->SetLocalScale({2, 2, 2});
        }
        co_await WaitForSeconds(scalingDuration);
    }
    // The loop ends as the last coin has barely set off, so its 0.8 second flight is waited out,
    // plus 0.5 seconds to read the total.
    co_await WaitForSeconds(kClearPiggyFlight + kClearPiggySettle);
    if (end) end();
}

// Decides whether the savings just reached earn the bank popup. The tests run left to right: index
// is filled in by the first bank call and is used by the second.
void LevelClearPopup::CheckEnoughCoinStackedInPiggybank() {
    InGameUIManager* ui = UI();
    PiggyBankPopup* bank = ui ? ui->GetUI<PiggyBankPopup>(PiggyBankPopup::NAME) : nullptr;
    int index = -1;
    if (!bank || !bank->IsEnoughCoinStackedForPurchaseAble(index) || !bank->ShouldOpenPopup(index)) {
        PiggybankUIOff();
        return;
    }
    Ref<LevelClearPopup> self = this;
    // Hooked up before the popup opens, with the earlier callback kept and run first.
    std::function<void()> before = std::move(bank->callback);
    bank->callback = [self, before] {
        if (before) before();
        LevelClearPopup* p = self.Get();
        if (!p) return;
        // The coin total may have changed while the bank popup was open, so it is read from the
        // record again before the chain goes on.
        if (InGameUIManager* m = p->UI()) p->coinAmount = m->gameData.coin;
        p->ShowCoinAmount();
        p->PiggybankUIOff();
    };
    // A reference into the record, so setting it below marks that point as shown: index 0 uses the
    // first flag, any other index the second.
    bool& opened = index == 0 ? ui->gameData.firstPointPopupOpened : ui->gameData.secondPointPopupOpened;
    if (!opened) {
        bank->ScreenOn(true, 0.25f);
        opened = true;
    }
}

void LevelClearPopup::PiggybankUIOff() {
    Transform* panel = piggyBankPanel.Get();
    Ref<LevelClearPopup> self = this;
    auto then = [self] {
        LevelClearPopup* p = self.Get();
        if (!p) return;
        p->PlayClearAnimation();
        // A coin's pulse may have left the icon stretched, so its scale is set back to 1.
        if (Transform* icon = p->piggyBankIcon.Get()) icon->SetLocalScale({1, 1, 1});
    };
    if (!panel) {
        then();
        return;
    }
    // The clear animation waits until the panel has shrunk away; without a panel it starts at
    // once.
    Tweens::Scale(panel, 0.0f, kClearPanelGrow).OnComplete(then);
}

// ---------------------------------------------------------------- clear animation and reward row

void LevelClearPopup::PlayClearAnimation() {
    SoundManager::PlaySound("SwipeButton");
    Ref<LevelClearPopup> self = this;
    auto next = [self] {
        LevelClearPopup* p = self.Get();
        if (!p) return;
        p->ShowCelebration();
        std::function<void()> end = [self] {
            LevelClearPopup* q = self.Get();
            if (!q) return;
            // Only the first clear of a normal stage moves the progress box; replays and daily
            // levels go straight to the double-coin offer.
            if (q->IsNormalStage() && !q->isClearedStage) q->LevelBoxAnim();
            else q->CheckEnabledDoubleCoinRewardAD(false);
        };
        p->StartRoutine(p->CoRewardAnim(std::move(end)));
    };
    RevealTitle(next);
}

// Types the title once per opening. With a piggy bank it is called early with nothing to follow,
// and the later call from PlayClearAnimation then finds the title shown and continues at once.
void LevelClearPopup::RevealTitle(std::function<void()> then) {
    Text* title = topText.Get();
    if (!title || _titleRevealed) {
        if (then) then();
        return;
    }
    // Set before the typing starts, so a second call during it doesn't begin the title again.
    _titleRevealed = true;
    const Vector3 at = title->transform()->position();
    EffectManager::Instance()->GetParticle("TextPop", {at.x, at.y, 0});
    Tweens::TypeText(title, kClearTitleReveal).OnComplete([then = std::move(then)] {
        if (then) then();
    });
}

void LevelClearPopup::ShowCelebration() {
    const Vector3 centre = ClearScreenCentre();
    // An effect from an earlier opening is used again; a new one is fetched only when none is
    // left.
    if (IPooableParticle* effect = _celebration.Get()) {
        effect->transform()->SetPosition(centre);
        effect->gameObject()->SetActive(false);  // plays again from the start
        effect->gameObject()->SetActive(true);
        return;
    }
    _celebration = EffectManager::Instance()->GetParticle("Twinkle_Clear", centre);
    LevelClearBehindPanel(_celebration.Get(), this);
}

void LevelClearPopup::ClearRewardItems() {
    for (const Ref<RewardUI>& item : _rewardItems)
        if (RewardUI* ui = item.Get()) {
            // Switched off first, so the item leaves the screen at once even if its destruction
            // comes later.
            ui->gameObject()->SetActive(false);
            Object::Destroy(ui->gameObject());
        }
    _rewardItems.clear();
    // Also anything left in the row by an earlier opening.
    if (Transform* row = rewardContent.Get())
        for (Transform* child : row->children())
            if (child && child->GetComponent<RewardUI>()) {
                child->gameObject()->SetActive(false);
                Object::Destroy(child->gameObject());
            }
}

// Places the reward lines one after another and sends a shower of particles from each. The showers
// run as routines of their own, so a line doesn't wait for the previous one's particles to land.
Routine LevelClearPopup::CoRewardAnim(std::function<void()> end) {
    co_await WaitForSeconds(kClearRowDelay);
    // A copy, because the routine pauses between lines and another opening could replace
    // _clearPackage meanwhile.
    const PackageData package = _clearPackage;
    // Items and amounts are parallel lists, so the shorter one sets the limit: three items with
    // two amounts give two lines.
    const size_t lines = std::min(package.items.size(), package.amounts.size());
    bool any = false;
    for (size_t i = 0; i < lines; ++i) {
        const eRewardType type = package.items[i].type;
        const int amount = package.amounts[i];
        if (amount <= 0) continue;  // an empty line of a daily reward shows nothing
        Transform* row = rewardContent.Get();
        GameObject* go = row ? Templates::Instantiate(rewardUIPrefab, row) : nullptr;
        RewardUI* item = go ? go->GetComponent<RewardUI>() : nullptr;
        if (!item) {
            Log::Warning("level clear: template '{}' made no reward item", rewardUIPrefab);
            if (go) Object::Destroy(go);
            // The same template serves every line, so after one failure the rest are not tried;
            // end is still called below.
            break;
        }
        any = true;
        item->Set(true, type, amount, true, false);
        _rewardItems.emplace_back(item);
        Ref<RewardUI> placed = item;
        co_await WaitForSeconds(kClearItemGap);
        RewardUI* shown = placed.Get();
        // The item may have been cleared away during the pause; its line is then passed over
        // without a shower.
        if (!shown) continue;
        const Vector3 at = shown->transform()->position();
        Ref<Transform> target;
        // Kinds other than these two leave the target empty, and CoMakeRewardParticle ends at once
        // on an empty target.
        if (type == eRewardType::Coin || type == eRewardType::Life)
            if (InGameUIManager* ui = UI()) target = ui->topBarCoinUITrm;
        StartRoutine(CoMakeRewardParticle(target, {at.x, at.y}, type, amount));
    }
    // Gives the last shower time to fly before the next step; with no lines shown there is nothing
    // to wait for.
    if (any) co_await WaitForSeconds(rewardMoveDuration);
    if (end) end();
}

Routine LevelClearPopup::CoMakeRewardParticle(Ref<Transform> target, Vector2 startPoint, eRewardType type,
                                              int amount) {
    // Only coins and lives have a counter on this screen; other kinds make no particles.
    if (!target || amount <= 0) co_return;
    const int n = std::min(amount, kClearMaxShowerCoins);
    // Kept as a double so the shares add up to the amount. 50 coins fly as 7 particles worth about
    // 7.14 each, while 3 coins fly as 3 particles worth 1 each.
    const double share = static_cast<double>(amount) / n;
    GameObjectPoolManager* pool = GameObjectPoolManager::Instance();
    std::vector<Ref<RewardParticleUI>> particles;
    for (int i = 0; i < n; ++i) {
        // The two offsets are drawn separately, so particles scatter over a square around the
        // start point.
        const float dx = Random::Range(-randRadius, randRadius);
        const float dy = Random::Range(-randRadius, randRadius);
        SoundManager::PlaySound("Button");
        GameObject* go = pool ? pool->GetGameObject(RewardParticleUI::PATH, transform()) : nullptr;
        RewardParticleUI* particle = go ? go->GetComponent<RewardParticleUI>() : nullptr;
        if (particle) {
            go->transform()->SetAsLastSibling();
            particle->SetBasicDatas(type, 1, 0.5f, rewardMoveDuration);
            go->transform()->SetPosition({startPoint.x + dx, startPoint.y + dy, 0});
            // Starts at nothing and pops up to its flying size where it was placed.
            go->transform()->SetLocalScale({0, 0, 0});
            Tweens::Scale(go->transform(), kClearShowerScale, kClearShowerGrow).SetEase(Ease::OutBack);
            particles.emplace_back(particle);
        }
        // All particles are laid out first and set off together in the second loop, not one by one
        // as they appear.
        co_await WaitForSeconds(coinSpawnDelay);
    }
    // Rewards are only queued: this is the amount before the clear reward.
    if (InGameUIManager* ui = UI()) coinAmount = ui->gameData.coin;
    ShowCoinAmount();
    Ref<LevelClearPopup> self = this;
    for (const Ref<RewardParticleUI>& ref : particles) {
        RewardParticleUI* particle = ref.Get();
        Transform* to = target.Get();
        // Pauses lie between making and launching, so both ends are checked again before each
        // flight.
        if (particle && to) {
            particle->Move(
                to,
                [self, type, share] {
                    LevelClearPopup* p = self.Get();
                    if (!p) return;
                    SoundManager::PlaySound("Button");
                    // Only coins raise the count; a life's landing just plays the sound and the
                    // pulse.
                    if (type == eRewardType::Coin) p->coinAmount += share;
                    p->ShowCoinAmount();
                    p->PulseCoinIcon();
                },
                Ease::Linear, false);
        }
        // The gap spreads the launches: with seven particles the last leaves 6 × 0.045 = 0.27
        // seconds after the first.
        co_await WaitForSeconds(kClearShowerLaunchGap);
    }
}

void LevelClearPopup::PulseCoinIcon() {
    Transform* icon = coinImgTrm.Get();
    // Particles land in quick succession, so one that arrives during a pulse doesn't start
    // another.
    if (!icon || TweenManager::IsTweening(icon)) return;
    Sequence& pulse = Sequence::Create();
    pulse.Append(Tweens::Scale(icon, 1.1f, scalingDuration)).Append(Tweens::Scale(icon, 1.0f, scalingDuration));
    pulse.SetTarget(icon);
}

// ---------------------------------------------------------------- progress box and chest

void LevelClearPopup::LevelBoxAnim() {
    // stageIndex was already raised, so 1 is taken off again: after clearing stage 7 it holds 8
    // and c is 7.
    const int c = stageIndex - 1;
    // Adding the interval before the second remainder keeps r from going negative: with 10 per
    // chest, c = -1 gives 9 and c = 20 gives 0.
    const int r = ((c % kStagesPerChest) + kStagesPerChest) % kStagesPerChest;
    if (Transform* box = progressBox.Get()) Tweens::Scale(box, 1.0f, kClearPanelGrow);
    Image* bar = progressBar.Get();
    Ref<LevelClearPopup> self = this;
    // Any remainder means the chest isn't due yet. For r = 7 the bar fills to 0.7 in 0.4 + 0.21 =
    // 0.61 seconds.
    if (r != 0) {
        if (bar) Tweens::Fill(bar, r / 10.0f, 0.4f + 0.03f * static_cast<float>(r)).SetDelay(0.05f);
        // Called right away, so the double-coin button grows while the bar is still filling.
        CheckEnabledDoubleCoinRewardAD(false);
        return;
    }
    auto open = [self] {
        if (LevelClearPopup* p = self.Get()) p->OpenChestReward();
    };
    // Here the bar fills completely before the chest opens; with no bar the chest opens at once.
    if (bar) Tweens::Fill(bar, 1.0f, 0.7f).SetDelay(0.05f).OnComplete(open);
    else open();
}

void LevelClearPopup::OpenChestReward() {
    SoundManager::PlaySound("Button");
    Transform* box = chest.Get();
    Ref<LevelClearPopup> self = this;
    // The moment the chest bursts, kept as one closure because it is reached both after the
    // chest's flight and directly when there is no chest.
    auto burst = [self] {
        LevelClearPopup* p = self.Get();
        if (!p) return;
        const Vector3 centre = ClearScreenCentre();
        IPooableParticle* pop = EffectManager::Instance()->GetParticle("ChestPop", centre);
        // The burst celebrates the reward that opens now: it plays behind that popup's panel.
        InGameUIManager* opener = p->UI();
        LevelClearBehindPanel(pop, opener ? opener->GetUI<RewardPopup>(RewardPopup::NAME) : nullptr);
        if (Transform* c = p->chest.Get()) {
            // The chest vanishes in the middle and waits at its own place with no size, ready to
            // grow back when the reward popup closes.
            c->SetLocalScale({0, 0, 0});
            c->SetLocalPosition(p->chestOriginPos);
        }
        if (Image* bar = p->progressBar.Get()) Tweens::Fill(bar, 0.0f, 0.2f);
        if (Text* t = p->progressText.Get()) t->SetText(fmt::format("0 / {}", kStagesPerChest));
        InGameUIManager* ui = p->UI();
        if (!ui) return;
        // Called before the chest's coins are handed to RewardPopup, so what the clear had queued
        // is dealt with first.
        ui->GainRewardSimply();
        RewardPopup* reward = ui->GetUI<RewardPopup>(RewardPopup::NAME);
        // Without the reward popup nothing would call back, so the chain is carried on from here.
        if (!reward) {
            p->CheckEnabledDoubleCoinRewardAD(false);
            return;
        }
        // As with the other popups, the callback already set is kept and run first.
        std::function<void()> before = std::move(reward->callback);
        reward->callback = [self, before] {
            if (before) before();
            LevelClearPopup* q = self.Get();
            if (!q) return;
            if (Transform* c = q->chest.Get()) Tweens::Scale(c, 1.0f, kClearPanelGrow).SetEase(Ease::OutBack);
            Sequence& wait = Sequence::Create();
            wait.AppendInterval(0.2f).AppendCallback([self] {
                LevelClearPopup* r = self.Get();
                InGameUIManager* m = r ? r->UI() : nullptr;
                if (!m) return;
                // The chain goes on only from GainReward's callback, where the display is set to
                // the record's coins, so the count and the record agree before the buttons appear.
                m->GainReward([self] {
                    LevelClearPopup* s = self.Get();
                    if (!s) return;
                    if (InGameUIManager* mm = s->UI()) s->coinAmount = mm->gameData.coin;
                    s->ShowCoinAmount();
                    s->CheckEnabledDoubleCoinRewardAD(false);
                });
            });
            wait.SetTarget(q);
        };
        // Opened last: its callback, which carries the chain on, has to be in place by then.
        reward->Set(std::make_shared<PackageData>(kChestCoins), false, true)->ScreenOn(true, 0.25f);
    };
    if (!box) {
        burst();
        return;
    }
    // Shake first, then growth to three times the size and the flight to the centre. Both last 0.8
    // seconds, and the burst follows the flight.
    Tweens::ShakeRotation(box, 0.4f, 25.0f, 1, 30).OnComplete([self, burst] {
        LevelClearPopup* p = self.Get();
        Transform* c = p ? p->chest.Get() : nullptr;
        if (!c) return;
        const Vector3 at = c->position();
        EffectManager::Instance()->GetParticle("Pop", {at.x, at.y, 0});
        Tweens::Scale(c, kClearChestGrowScale, kClearChestFlight);
        Tweens::Move(c, ClearScreenCentre(), kClearChestFlight).OnComplete(burst);
    });
}

// ---------------------------------------------------------------- buttons

void LevelClearPopup::CheckEnabledDoubleCoinRewardAD(bool) {
    // The double is offered after every clear.
    Ref<LevelClearPopup> self = this;
    auto then = [self] {
        if (LevelClearPopup* p = self.Get()) p->ActivateBtns();
    };
    Button* btn = doubleCoinBtn.Get();
    if (!btn) {
        then();
        return;
    }
    Tweens::Scale(btn->transform(), 1.0f, kClearButtonGrow).SetEase(Ease::OutBack).OnComplete(then);
}

// Grows the home button and then the mark on it. The rooms are asked when the button has finished
// growing, and the mark goes to scale 0 when nothing can be built.
void LevelClearPopup::ShowBuildableMark() {
    Ref<LevelClearPopup> self = this;
    auto mark = [self] {
        LevelClearPopup* p = self.Get();
        if (!p) return;
        if (Transform* m = p->buildableMark.Get())
            Tweens::Scale(m, IsBuildableMetaExist() ? 1.0f : 0.0f, kClearMarkGrow);
    };
    Button* home = homeBtn.Get();
    if (!home) {
        mark();
        return;
    }
    Tweens::Scale(home->transform(), 1.0f, kClearButtonGrow).SetDelay(0.2f).OnComplete(mark);
}

// The last link of the chain, where touches are let through again.
void LevelClearPopup::ActivateBtns() {
    _clearPackage.CheckLogGainCoin("LevelClear");
    SoundManager::PlaySound("Button");
    // A daily level has no next stage to go to, so the continue button stays at zero size and only
    // the home button is shown.
    if (!IsNormalStage()) {
        if (CanvasGroup* group = cvsGroup.Get()) group->blocksRaycasts = true;
        ShowBuildableMark();
        return;
    }
    Button* btn = continueBtn.Get();
    Ref<LevelClearPopup> self = this;
    auto ready = [self] {
        LevelClearPopup* p = self.Get();
        if (!p) return;
        // OnPopup switched off both the button and the group's touches, so both have to be
        // switched on here.
        if (Button* b = p->continueBtn.Get()) b->interactable = true;
        if (CanvasGroup* group = p->cvsGroup.Get()) group->blocksRaycasts = true;
        SoundManager::PlaySound("Button");
        p->ShowBuildableMark();
    };
    // Even without a continue button ready must run, or the home button could not be touched.
    if (!btn) {
        ready();
        return;
    }
    Tweens::Scale(btn->transform(), 1.0f, kClearButtonGrow).OnComplete(ready);
}

void LevelClearPopup::OnContinuePressed() {
    InGameUIManager* ui = UI();
    StageManager* sm = _sm.Get();
    // A press while something is still acting is dropped, not stored for later.
    if (!ui || !sm || ui->IsAnyActing()) return;
    // Called before anything leads away from this screen, so queued rewards aren't left waiting
    // for an animation that won't come.
    ui->GainRewardSimply();
    if (sm->ExposeReviewPopup()) return;  // the review prompt first; this screen stays
    SoundManager::PlaySound("Button");
    if (GameManager* gm = _gm.Get()) {
        // Set before the event below, which reports playType.
        gm->playType = PlayType::ContinueStart;
        gm->clearType = ClearType::ContinueClear;
        // The stored index was already raised by a first clear, so after clearing stage 7 the
        // event names stage 8.
        AnalyticsSystem::EventLog("LevelStart", {"Start_Level",
                                                 PlayerPrefs::GetInt(PrefKeys::StageIndex, PrefKeys::StageIndexDefault),
                                                 "PlayType", gm->playType});
    }
    // Asked before the next stage loads; the popup that may follow is held back until loading is
    // done.
    const bool ads = sm->CheckAdsOnClearStage();
    Ref<InGameUIManager> owner = ui;
    std::function<void()> loaded;
    if (ads)
        loaded = [owner] {
            if (InGameUIManager* m = owner.Get()) m->ExposeNoAdsPopup(nullptr);
        };
    // The next stage follows without spending a life.
    sm->LoadStage(false, loaded);
    // Cut off before the fade, so a second press can't load another stage.
    if (CanvasGroup* group = cvsGroup.Get()) group->blocksRaycasts = false;
    ScreenOn(false, 0.25f);
}

// Leaves for the lobby by the same opening steps as continue: busy check, queued rewards, review
// prompt.
void LevelClearPopup::OnHomePressed() {
    InGameUIManager* ui = UI();
    StageManager* sm = _sm.Get();
    if (!ui || !sm || ui->IsAnyActing()) return;
    ui->GainRewardSimply();
    if (sm->ExposeReviewPopup()) return;
    // Only daily clears are logged here, under the daily level's index and the name of the
    // weekday, joined by a dash.
    if (!IsNormalStage()) {
        const GameManager* gm = _gm.Get();
        AnalyticsSystem::EventLog(
            "DailyBounsLevel_LevelClear",
            {"Clear_DailyBounsLevel",
             fmt::format("{}-{}", ui->gameData.dailyBonusLevelIndex, LevelClearDayName(GameClock::DayOfWeekToday())),
             "DailyBounsLevel_Clear_Type", gm ? gm->clearType : ClearType::OneTryClear});
    }
    SoundManager::PlaySound("Button");
    sm->CheckAdsOnClearStage();
    if (CanvasGroup* group = cvsGroup.Get()) group->blocksRaycasts = false;
    ISceneLoader* loader = Uplink<ISceneLoader>::Get();
    if (!loader) {
        Log::Warning("level clear: no scene change installed; staying in the level");
        return;
    }
    loader->LoadScene(true, kClearLoadingKey, "Lobby", [] {
        // Runs as the scene loader's callback. The stored index is already the next stage after a
        // first clear, so clearing stage 11 stores 12 and is the first to pass this test.
        if (PlayerPrefs::GetInt(PrefKeys::StageIndex, PrefKeys::StageIndexDefault) > 11)
            AdManager::Instance()->ShowInterstitial("IngameExit");
    });
}

void LevelClearPopup::OnDoubleCoinPressed() {
    const int coins = _clearPackage.GetRewardAmount(eRewardType::Coin);
    // With no coins in the package there is nothing to double, so no ad is asked for.
    if (_clearPackage.items.empty() || coins <= 0) return;
    Ref<LevelClearPopup> self = this;
    AdManager::Instance()->ShowReward("DoubleCoin", [self] {
        // The screen may be gone by the time the ad ends; the extra coins are then not queued.
        if (LevelClearPopup* p = self.Get()) p->OnDoubleCoinWatched();
    });
}

void LevelClearPopup::OnDoubleCoinWatched() {
    InGameUIManager* ui = UI();
    if (!ui) return;
    const int coins = _clearPackage.GetRewardAmount(eRewardType::Coin);
    // The first payment is settled before the same amount is queued again, so a clear worth 50
    // coins brings 50 more, not a replaced total.
    ui->GainRewardSimply();
    if (ui->StackPackageData) ui->StackPackageData(PackageData(coins));
    if (Button* btn = doubleCoinBtn.Get()) {
        // Off during the 0.6 second shrink, so the still visible button can't start a second ad.
        // It is switched on again at zero size, ready for the next opening.
        btn->interactable = false;
        TweenManager::KillTarget(btn->transform());
        Ref<Button> b = btn;
        Tweens::Scale(btn->transform(), 0.0f, kClearDoubleShrink).SetEase(Ease::InBack).OnComplete([b] {
            if (Button* button = b.Get()) button->interactable = true;
        });
    }
    // Coins start from the first item of the reward row if it still exists, otherwise from the
    // middle of the screen.
    Vector2 from{static_cast<float>(Screen::width() / 2), static_cast<float>(Screen::height() / 2)};
    if (!_rewardItems.empty())
        if (RewardUI* first = _rewardItems.front().Get()) {
            const Vector3 at = first->transform()->position();
            from = {at.x, at.y};
        }
    // Reuses the shower of the reward row, which reads the record's coins again before its first
    // launch, so this count starts from the current total.
    StartRoutine(CoMakeRewardParticle(ui->topBarCoinUITrm, from, eRewardType::Coin, coins));
}

bool LevelClearPopup::IsBuildableMetaExist() {
    const IBuildableRooms* rooms = Uplink<IBuildableRooms>::Get();
    // With no rooms plugged in the answer is false, and the mark stays hidden.
    return rooms && rooms->IsBuildableMetaExist();
}
