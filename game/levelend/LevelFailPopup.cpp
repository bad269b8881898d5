/*
 * Runs the level-fail screen: it shows why the level was lost, offers two continues, lets the
 * player peek at the board and handles giving up. Opening clears the peek flags and starts a
 * delayed routine; once that allows peeking, Update turns the press state into the group's alpha.
 * Both continues clear the game-over flag, ask the tray to put tiles back and lengthen a daily
 * level's clock. Giving up leads to the last-chance popup on a normal stage and to the lobby
 * otherwise. TemptAddMovePopup shares the static coin continue, lobby exit and exit ad.
 */
#include "levelend/LevelFailPopup.h"

#include "board/GameManager.h"
#include "board/StageManager.h"
#include "board/TileChecker.h"
#include "common/PrefKeys.h"
#include "common/eStageType.h"
#include "common/GameClock.h"
#include "common/Uplink.h"
#include "core/Log.h"
#include "core/World.h"
#include "ingame/InGameUIManager.h"
#include "services/AdManager.h"
#include "services/AnalyticsSystem.h"
#include "storage/PlayerPrefs.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "tween/Tween.h"
#include "tween/TweenManager.h"
#include "uiframework/ISceneLoader.h"
#include "uiframework/UIManagerBase.h"

#include <fmt/format.h>

#include <algorithm>

using namespace tn;

namespace {

constexpr int kLevelFailExitAdAbove = 11;  // stored stages above this show the exit interstitial

// English weekday names, as the daily levels are named in analytics.
const char* LevelFailWeekdayName(DayOfWeek day) {
    static const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const int i = static_cast<int>(day);
    return i >= 0 && i < 7 ? names[i] : "";
}

int LevelFailStoredStage(int fallback) { return PlayerPrefs::GetInt(PrefKeys::StageIndex, fallback); }

} // namespace

PopupScreen* LevelFailPopup::Set(eFailCase failCase) {
    std::string key;
    if (failCase == eFailCase::SpaceFull) key = "popup_fail_script_1";
    else if (failCase == eFailCase::TimeOver) key = "popup_fail_script_3";
    Ref<Text> label = failDescText;
    Util::SetText_Localized(key, [label](const std::string& text) {
        if (Text* t = label.Get()) t->SetText(text);
    });
    return this;
}

// Handlers are added with +=, so a second Init on the same popup would make one press run its
// action twice. They hold a Ref instead of a bare this and do nothing once the popup is gone.
void LevelFailPopup::Init() {
    _inGameUIManager = InGameUIManager::Instance();
    // (Peeking ends at every close in OnClose, so no close callback is needed for it.)
    Ref<LevelFailPopup> self = this;
    if (Button* b = continueBtn.Get()) b->onClick += [self] {
        if (LevelFailPopup* p = self.Get()) p->OnContinue();
    };
    if (Button* b = adsContinueBtn.Get()) b->onClick += [self] {
        if (LevelFailPopup* p = self.Get()) p->OnAdsContinue();
    };
    if (Button* b = stopGameBtn.Get()) b->onClick += [self] {
        if (LevelFailPopup* p = self.Get()) p->OnStopGame();
    };
}

// ---------------------------------------------------------------- opening

void LevelFailPopup::DoScreeOn(bool on) {
    CanvasGroup* group = cvsGroup.Get();
    if (!group) return;
    // A fade only: the board behind must keep its place for peeking.
    TweenManager::KillTarget(group, true);
    Tween& fade = FadeForScreenOn(on);
    // With no duration the fade is finished at once instead of waiting for a tween update.
    if (fadeDuration <= 0) fade.Complete();
}

void LevelFailPopup::OnPopup() {
    isFadeCompleted = false;
    isPressing = false;
    StartRoutine(CoAllowPeek(OpenedOrder()));
}

Routine LevelFailPopup::CoAllowPeek(uint64_t opening) {
    co_await WaitForSecondsRealtime(kPeekDelay);
    const CanvasGroup* group = cvsGroup.Get();
    // A close and reopen within the delay leaves two routines waiting. If opening 3 is followed by
    // opening 4 after 0.3 seconds, the first routine wakes at 0.5, sees 4 and stops; the second
    // allows peeking at 0.8.
    if (OpenedOrder() != opening || !group || !group->interactable) co_return;  // closed meanwhile
    isFadeCompleted = true;
    // Update starts from full alpha; a value left over from a peek cut short would make the popup
    // jump to half-faded.
    pressTimer = 1;
}

void LevelFailPopup::OnClose() {
    isPressing = false;
    if (CanvasGroup* group = cvsGroup.Get()) group->SetAlpha(0);
    // Without this, Update could count the alpha up again on a closed screen whose group is still
    // interactable.
    isFadeCompleted = false;
    PopupScreen::OnClose();
}

// ---------------------------------------------------------------- buttons

bool LevelFailPopup::ContinueWithCoins(InGameUIManager& ui) {
    // The caller must have checked the balance: nothing here compares it with the price.
    GameManager* gm = World::FindObjectOfType<GameManager>();
    StageManager* sm = World::FindObjectOfType<StageManager>();
    TileChecker* checker = ui.tileChecker.Get();
    if (!gm) {
        Log::Warning("coin continue: no game manager in the scene; nothing spent");
        return false;
    }
    // The flag is lifted before the tray is asked, and its old value is kept so that a refusal
    // leaves the level as lost as before.
    const bool wasOver = gm->isGameOvered;
    gm->isGameOvered = false;
    // The tray's put-down takes the coins itself when it gives tiles back.
    const bool tilesBack = checker && checker->PutDown(true, false);
    // A daily level's clock left at 0 would end the level again on the next frame: the coins buy time too.
    const bool timeAdded = sm && sm->stageType == eStageType::DailyBonus;
    if (timeAdded) gm->timer += kContinueSeconds;
    // A normal level with no tile to return is refused here. A daily level in the same state goes
    // on: it has its 10 extra seconds and pays the 400 coins below.
    if (!tilesBack && !timeAdded) {
        gm->isGameOvered = wasOver;
        Log::Info("coin continue: no tray tile could come back; nothing spent");
        return false;
    }
    // Time alone was bought: the coins are taken here, once.
    if (!tilesBack) ui.gameData.LoseCurrency(kContinueCoins);
    else if (ui.gameData.OnChangeCurrency) ui.gameData.OnChangeCurrency();  // the tray took them without telling
    AnalyticsSystem::EventLog("CoinConsumed",
                              {"CoinConsumed_Level", LevelFailStoredStage(PrefKeys::StageIndexDefaultForAnalytics),
                               "CoinConsumed_Type", "Continue", "CoinConsumed_Amount", kContinueCoins});
    return true;
}

void LevelFailPopup::OnContinue() {
    SoundManager::PlaySound("Button");
    InGameUIManager* ui = _inGameUIManager.Get();
    if (!ui || ui->IsAnyActing()) return;
    if (!ui->gameData.HasEnoughMoney(kContinueCoins)) {
        if (PopupScreen* shop = ui->GetUI("Shop")) shop->ScreenOn(true, 0.25f);
        return;
    }
    if (!ContinueWithCoins(*ui)) return;
    ScreenOn(false, 0.25f);
}

void LevelFailPopup::OnAdsContinue() {
    SoundManager::PlaySound("Button");
    InGameUIManager* ui = _inGameUIManager.Get();
    if (!ui || ui->IsAnyActing()) return;
    Ref<LevelFailPopup> self = this;
    // Nothing changes until the ad service calls back. By then the popup or the level may be gone,
    // so the callback looks up the popup, its manager and the game manager again and gives up if
    // one is missing.
    AdManager::Instance()->ShowReward("AddMove", [self] {
        LevelFailPopup* p = self.Get();
        InGameUIManager* m = p ? p->_inGameUIManager.Get() : nullptr;
        GameManager* gm = World::FindObjectOfType<GameManager>();
        if (!m || !gm) return;
        m->gameData.addMoveRewardedCount += 1;
        gm->isGameOvered = false;
        if (TileChecker* checker = m->tileChecker.Get()) checker->PutDown(true, true);
        if (StageManager* sm = World::FindObjectOfType<StageManager>(); sm && sm->stageType == eStageType::DailyBonus)
            gm->timer += kContinueSeconds;
        p->ScreenOn(false, 0.25f);
    });
}

void LevelFailPopup::OnStopGame() {
    InGameUIManager* ui = _inGameUIManager.Get();
    if (!ui || ui->IsAnyActing()) return;
    StageManager* sm = World::FindObjectOfType<StageManager>();
    const eStageType type = sm ? sm->stageType : eStageType::Normal;
    // Without a stage manager the stage counts as normal. Both dead ends below return before input
    // is switched off; otherwise the player would be stuck on a screen whose buttons no longer
    // work.
    PopupScreen* last = type == eStageType::Normal ? ui->GetUI("TemptAddMove") : nullptr;
    if (type == eStageType::Normal && !last) {
        Log::Warning("no popup 'TemptAddMove'; giving up stays on the level-fail screen");
        return;
    }
    if (type != eStageType::Normal && !Uplink<ISceneLoader>::Get()) {
        Log::Warning("no scene loader: the lobby cannot be opened from the level");
        return;
    }
    // This screen takes no more input: the last chance opens over it, or the scene changes.
    if (CanvasGroup* group = cvsGroup.Get()) {
        // Update returns early on a non-interactable group, so this also ends any peek in
        // progress.
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    isFadeCompleted = false;
    isPressing = false;
    SoundManager::PlaySound("Button");

    if (last) {
        last->ScreenOn(true, 0.25f);
        return;
    }
    if (type == eStageType::DailyBonus) {
        AnalyticsSystem::EventLog(
            "DailyBounsLevel_LevelFailed",
            {"Failed_DailyBounsLevel",
             fmt::format("{0}-{1}", ui->gameData.dailyBonusLevelIndex, LevelFailWeekdayName(GameClock::DayOfWeekToday()))});
        // What the level collected is owed (and saved) before leaving: the lobby pays it at its opening.
        if (sm && sm->GetCollectedPackageDatas) ui->OweReward(sm->GetCollectedPackageDatas());
        // The arrival callback captures nothing, so it still works if this popup is destroyed with
        // its scene.
        GoToLobby([] { ShowExitInterstitial(); });
        return;
    }
    GoToLobby(nullptr);
}

void LevelFailPopup::GoToLobby(std::function<void()> onArrival) {
    ISceneLoader* loader = Uplink<ISceneLoader>::Get();
    if (!loader) {
        Log::Warning("no scene loader: the lobby cannot be opened from the level");
        return;
    }
    // The level is left: nothing of its board may fire while the scene changes.
    if (InGameUIManager* ui = InGameUIManager::Instance()) ui->StopBoardWaits();
    loader->LoadScene(false, "", "Lobby", std::move(onArrival));
}

void LevelFailPopup::ShowExitInterstitial() {
    // The comparison is strict: stored stage 11 shows no ad, stage 12 does.
    if (LevelFailStoredStage(PrefKeys::StageIndexDefault) > kLevelFailExitAdAbove)
        AdManager::Instance()->ShowInterstitial("IngameExit");
}

// ---------------------------------------------------------------- peeking

void LevelFailPopup::Update() {
    CanvasGroup* group = cvsGroup.Get();
    if (!isFadeCompleted || !group || !group->interactable) return;
    // Both conditions matter: if the release never reached the press area, the end of the touch
    // alone brings the popup back. The step is per frame, so going from 1 to 0 takes 67 frames, a
    // little over a second at 60 frames per second.
    if (Util::IsTouching() && isPressing) pressTimer = std::max(0.0f, pressTimer - kPeekStep);
    else pressTimer = std::min(1.0f, pressTimer + kPeekStep);
    group->SetAlpha(pressTimer);
}
