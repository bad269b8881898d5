/*
 * Drives the last-chance popup shown over a lost or paused level. Continue either resumes for free
 * or goes through LevelFailPopup's coin continue. A retry spends a life, at once or after a
 * refill, and both routes meet in ReloadStage. Buying the package locks input, shrinks the tile
 * and then hands over to CoBought, which unlocks input and starts the reward. Closing and leaving
 * both set the time scale back to 1.
 */
#include "levelend/TemptAddMovePopup.h"

#include "board/GameManager.h"
#include "board/StageManager.h"
#include "common/PrefKeys.h"
#include "common/Uplink.h"
#include "core/Log.h"
#include "core/Time.h"
#include "core/World.h"
#include "economy/BMManager.h"
#include "ingame/InGameUIManager.h"
#include "levelend/LevelFailPopup.h"
#include "services/AnalyticsSystem.h"
#include "storage/PlayerPrefs.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "tween/Tween.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"
#include "uiframework/HeartPayPopup.h"
#include "uiframework/ISceneLoader.h"

using namespace tn;

void TemptAddMovePopup::Init() {
    _inGameUIManager = InGameUIManager::Instance();
    _gm = World::FindObjectOfType<GameManager>();
    _sm = World::FindObjectOfType<StageManager>();

    Ref<TemptAddMovePopup> self = this;
    if (ShopPackageUI* tile = lastChancePackageUI.Get()) {
        // The tile starts at scale 0 and is grown by OnPopup, so a package that is missing or
        // already bought just stays out of sight.
        tile->transform()->SetLocalScale({0, 0, 0});
        tile->Set(BMManager::Instance()->LastChancePackageData(), [self] {
            if (TemptAddMovePopup* p = self.Get()) p->onBought();
        }, false);
    }
    if (Button* b = continueBtn.Get()) {
        continueText = b->gameObject()->GetComponentInChildren<Text>(true);
        b->onClick += [self] {
            if (TemptAddMovePopup* p = self.Get()) p->OnContinue();
        };
    }
    if (Button* b = reTryBtn.Get()) b->onClick += [self] {
        if (TemptAddMovePopup* p = self.Get()) p->OnReTry();
    };
    // The frame's close button leaves the level.
    if (Button* exit = exitBtn.Get()) {
        // Clearing first drops handlers already on the button, so a press runs OnLeave alone.
        exit->onClick.Clear();
        exit->onClick += [self] {
            if (TemptAddMovePopup* p = self.Get()) p->OnLeave();
        };
    }
}

// ---------------------------------------------------------------- opening

void TemptAddMovePopup::OnPopup() {
    InGameUIManager* ui = _inGameUIManager.Get();
    ShopPackageUI* tile = lastChancePackageUI.Get();
    if (tile && tile->packageData() && ui && !ui->gameData.isPaidLastChangePack) {
        Transform* t = tile->transform();
        TweenManager::KillTarget(t, false);
        // Unscaled: the pause popup opens this with the level's time stopped.
        Tweens::Scale(t, 1.0f, kPackageScaleSeconds).SetEase(Ease::OutBack).SetUpdate(true);
    }
    GameManager* gm = _gm.Get();
    const bool over = gm && gm->isGameOvered;
    Ref<Text> label = continueText;
    // The game-over state is read once, at opening. The price shown comes from coinPriceSuffix
    // while OnContinue charges LevelFailPopup::kContinueCoins, so a price change must touch both.
    Util::SetText_Localized("public_word_continue", [label, over, suffix = coinPriceSuffix](const std::string& text) {
        if (Text* t = label.Get()) t->SetText(over ? text + suffix : text);
    });
}

void TemptAddMovePopup::OnClose() {
    // The pause popup left the level's time stopped; every way out of here plays on.
    Time::SetTimeScale(1);
    PopupScreen::OnClose();
    if (ShopPackageUI* tile = lastChancePackageUI.Get()) {
        // A grow tween still running would raise the scale again after the reset, so it is killed
        // first.
        TweenManager::KillTarget(tile->transform(), false);
        tile->transform()->SetLocalScale({0, 0, 0});
    }
}

// ---------------------------------------------------------------- package

void TemptAddMovePopup::onBought() {
    InGameUIManager* ui = _inGameUIManager.Get();
    if (ui) ui->gameData.isPaidLastChangePack = true;
    isAnyUITweening = true;
    if (CanvasGroup* group = cvsGroup.Get()) group->interactable = false;
    ShopPackageUI* tile = lastChancePackageUI.Get();
    if (!tile) {
        // CoBought is what unlocks input again, so it must run even without a tile to shrink.
        StartRoutine(CoBought());
        return;
    }
    Transform* t = tile->transform();
    TweenManager::KillTarget(t, false);
    Ref<TemptAddMovePopup> self = this;
    // Runs on unscaled time: with the level's time stopped a scaled tween would not end, CoBought
    // would not start and the buttons would stay locked.
    Tweens::Scale(t, 0.0f, kPackageScaleSeconds).SetEase(Ease::OutQuart).SetUpdate(true).OnComplete([self] {
        if (TemptAddMovePopup* p = self.Get()) p->StartRoutine(p->CoBought());
    });
}

Routine TemptAddMovePopup::CoBought() {
    // The lock is lifted before the manager check, so a missing manager cannot leave the popup
    // dead.
    if (CanvasGroup* group = cvsGroup.Get()) group->interactable = true;
    isAnyUITweening = false;
    InGameUIManager* ui = _inGameUIManager.Get();
    if (!ui) co_return;
    // The fades and the reward flight run on game time, which the pause popup may have stopped.
    Time::SetTimeScale(1);
    Ref<InGameUIManager> manager = ui;
    // The steps form a chain: the popups fade out, the reward is given, and its callback fades
    // them back in. The callbacks hold the manager, not this popup, and stop if it is gone.
    ui->FadePopups(false, kPopupsFadeSeconds, [manager] {
        InGameUIManager* m = manager.Get();
        if (!m) return;
        m->GainReward([manager] {
            if (InGameUIManager* m2 = manager.Get()) m2->FadePopups(true, kPopupsFadeSeconds, nullptr);
        });
    });
}

// ---------------------------------------------------------------- buttons

bool TemptAddMovePopup::IsIgnoringInput() const {
    const InGameUIManager* ui = _inGameUIManager.Get();
    // A missing manager counts as busy, which is why the button handlers can use the manager
    // without a null check after this gate.
    return isOpeningPopup || isAnyUITweening || isFading || !ui || ui->IsAnyActing();
}

void TemptAddMovePopup::OnContinue() {
    SoundManager::PlaySound("Button");
    if (IsIgnoringInput()) return;
    InGameUIManager* ui = _inGameUIManager.Get();
    GameManager* gm = _gm.Get();
    // With the level still running this block is skipped: the popups close and no coins are taken.
    // With the level lost, too few coins or a refused continue keeps this popup open.
    if (gm && gm->isGameOvered) {
        if (!ui->gameData.HasEnoughMoney(LevelFailPopup::kContinueCoins)) {
            if (PopupScreen* shop = ui->GetUI("Shop")) shop->ScreenOn(true, 0.25f);
            return;
        }
        if (!LevelFailPopup::ContinueWithCoins(*ui)) return;
    }
    ui->CloseAllPopup();
}

void TemptAddMovePopup::OnReTry() {
    SoundManager::PlaySound("Button");
    if (IsIgnoringInput()) return;
    InGameUIManager* ui = _inGameUIManager.Get();
    // Spends a life, or passes free with unlimited lives.
    if (!ui->gameData.HasHeart()) {
        auto* hearts = ui->GetUI<HeartPayPopup>("HeartPay");
        if (!hearts) {
            Log::Warning("no popup 'HeartPay'; a retry without lives does nothing");
            return;
        }
        Ref<TemptAddMovePopup> self = this;
        // Assigned, not added, so repeated presses leave a single callback.
        hearts->OnFilledLife = [self] {
            if (TemptAddMovePopup* p = self.Get()) p->ReTryAfterRefill();
        };
        hearts->ScreenOn(true, 0.25f);
        return;
    }
    // HasHeart has already taken the life here, so nothing further on this path may ask it a
    // second time.
    ReloadStage();
}

void TemptAddMovePopup::ReTryAfterRefill() {
    InGameUIManager* ui = _inGameUIManager.Get();
    if (!ui) return;
    // The failed check in OnReTry took nothing, so the life for this retry is spent here.
    if (!ui->gameData.HasHeart()) {
        Log::Warning("retry after a refill: still no life to spend; the stage is not reloaded");
        return;
    }
    ReloadStage();
}

void TemptAddMovePopup::ReloadStage() {
    InGameUIManager* ui = _inGameUIManager.Get();
    StageManager* sm = _sm.Get();
    GameManager* gm = _gm.Get();
    if (!ui || !sm || !gm) {
        Log::Warning("retry: the level's managers are gone; nothing reloaded");
        return;
    }
    const bool ads = sm->CheckAdsOnClearStage();
    // Only now that the stage really reloads: a retry stopped for lives keeps the sub-stage on the board.
    sm->subStageIndex = 1;
    gm->isTimerRunning = false;  // the board build starts a timed level's clock again
    Ref<InGameUIManager> manager = ui;
    std::function<void()> then;
    if (ads) then = [manager] {
        if (InGameUIManager* m = manager.Get()) m->ExposeNoAdsPopup(nullptr);
    };
    sm->LoadStage(false, std::move(then));
    // Set before the event below, which logs gm->playType.
    gm->playType = PlayType::FailedRetry;
    gm->clearType = ClearType::RetryClear;
    AnalyticsSystem::EventLog("LevelStart",
                              {"Start_Level", PlayerPrefs::GetInt(PrefKeys::StageIndex, PrefKeys::StageIndexDefaultForAnalytics),
                               "PlayType", gm->playType});
    ui->CloseAllPopup();
}

void TemptAddMovePopup::OnLeave() {
    if (IsIgnoringInput()) return;
    if (!Uplink<ISceneLoader>::Get()) {
        Log::Warning("no scene loader: the lobby cannot be opened from the level");
        return;
    }
    // Switched off after the loader check, so the popup stays usable when the lobby cannot be
    // opened.
    if (CanvasGroup* group = cvsGroup.Get()) group->interactable = false;  // one scene change
    SoundManager::PlaySound("Button");
    // This path does not close the popup itself, so it does not count on OnClose to restart time.
    Time::SetTimeScale(1);
    LevelFailPopup::GoToLobby([] { LevelFailPopup::ShowExitInterstitial(); });
}
