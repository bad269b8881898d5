#include "driver/ScreenSettle.h"

#include "core/GameObject.h"
#include "core/Transform.h"
#include "ingame/DailyLevelRewardPopup.h"
#include "levelend/LevelClearPopup.h"
#include "meta/ShowBuildHistoryPopup.h"
#include "uiframework/RewardBoxUI.h"
#include "tween/TweenManager.h"
#include "uiframework/RewardParticleUI.h"
#include "uiframework/UIManagerBase.h"

#include <string>
#include <vector>

using namespace tn;

namespace {

// A reward icon below `t` is still on its way to its counter.
bool ScreenSettleFlying(const Transform* t) {
    if (!t || !t->gameObject()->activeInHierarchy()) return false;
    if (t->gameObject()->GetComponent<RewardParticleUI>()) return true;
    for (const Transform* child : t->children())
        if (ScreenSettleFlying(child)) return true;
    return false;
}

template <typename T> bool ScreenSettleMoving(const Ref<T>& ref) {
    const T* target = ref.Get();
    return target && TweenManager::IsTweening(target);
}

bool ScreenSettleButtonMoving(const Ref<Button>& ref) {
    const Button* b = ref.Get();
    return b && TweenManager::IsTweening(b->transform());
}

bool ScreenSettleClearPresenting(const LevelClearPopup* clear) {
    // Its reward row, the coin shower and the piggy bank's count run as routines of the screen.
    if (clear->runningRoutineCount() > 0) return true;
    if (ScreenSettleFlying(clear->transform())) return true;
    // The title types itself, the box fills, the counters pulse and the buttons and the mark grow.
    // The pause before the chest's coins fly is a sequence of the screen itself.
    if (TweenManager::IsTweening(clear) || TweenManager::IsTweening(clear->transform())) return true;
    return ScreenSettleMoving(clear->topText) || ScreenSettleMoving(clear->progressBar) ||
           ScreenSettleMoving(clear->progressBox) || ScreenSettleMoving(clear->chest) ||
           ScreenSettleMoving(clear->piggyBankPanel) || ScreenSettleMoving(clear->coinImgTrm) ||
           ScreenSettleMoving(clear->buildableMark) || ScreenSettleButtonMoving(clear->doubleCoinBtn) ||
           ScreenSettleButtonMoving(clear->continueBtn) || ScreenSettleButtonMoving(clear->homeBtn);
}

// The weekly boxes grow in one after the other and the exit button after them; a box opens with
// a reveal; leaving opens the rest for show and flies the coins before the screen closes itself.
bool ScreenSettleWeekPresenting(const DailyLevelRewardPopup* week) {
    if (week->isUnBoxing || week->IsLeaving() || week->runningRoutineCount() > 0) return true;
    for (const Ref<RewardBoxUI>& ref : week->boxUIs)
        if (const RewardBoxUI* box = ref.Get(); box && (TweenManager::IsTweening(box) || TweenManager::IsTweening(box->transform())))
            return true;
    return ScreenSettleButtonMoving(Ref<Button>(week->ExitButton()));
}

} // namespace

bool ScreenSettle::LevelEndPresenting(const UIManagerBase* ui) {
    if (!ui) return false;
    const std::vector<std::string> open = ui->OpenPopupNames();
    if (open.empty()) return false;
    // Only the screen on top: one opened over the clear screen (the chest's reward, an offer) waits
    // for the player while the clear screen below waits for it.
    const PopupScreen* top = ui->GetUI(open.back());
    if (!top || !top->IsShown()) return false;
    if (const auto* clear = dynamic_cast<const LevelClearPopup*>(top)) return ScreenSettleClearPresenting(clear);
    if (const auto* week = dynamic_cast<const DailyLevelRewardPopup*>(top)) return ScreenSettleWeekPresenting(week);
    return false;
}

bool ScreenSettle::HistoryPlaying(const UIManagerBase* ui) {
    const auto* history = ui ? ui->GetUI<ShowBuildHistoryPopup>(ShowBuildHistoryPopup::NAME) : nullptr;
    if (!history || !history->gameObject()->activeInHierarchy()) return false;
    // The rebuild and the hand-back after the close are routines of the popup.
    if (history->IsPlaying() || history->runningRoutineCount() > 0) return true;
    return history->IsShown() && ScreenSettleButtonMoving(Ref<Button>(history->ExitButton()));
}
