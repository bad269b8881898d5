/*
 * Keeps the coin and life displays in step with the scene's UI manager. Awake remembers where both
 * counters sit and starts a routine that refreshes the lives every second; Start fills in the
 * first values, connects the buttons and, if the bar takes part in reward flights, installs hooks
 * on the manager. Those hooks let other code change the coin text and lift a counter without
 * knowing the bar. Every access goes through Manager(), which replaces a manager that has gone
 * away.
 */
#include "uiframework/TopBarUI.h"

#include "core/Log.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "uiframework/ConfirmPopup.h"
#include "uiframework/UIManagerBase.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

using namespace tn;

namespace {

constexpr float kTopBarPopupFade = 0.25f;

void TopBarSetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->SetText(text);
}

void TopBarShow(const Ref<GameObject>& view, bool on) {
    if (GameObject* go = view.Get()) go->SetActive(on);
}

bool TopBarShown(const Ref<GameObject>& view) {
    const GameObject* go = view.Get();
    return go && go->activeSelf();
}

} // namespace

// Fractions are cut off, not rounded. 3725.9 s gives t = 3725 and inHour = 125, so the text is
// "1:02:05"; 65 s gives "1:05".
std::string TopBarUI::InfiniteTimeText(float seconds) {
    const int t = static_cast<int>(std::trunc(seconds));
    const int inHour = static_cast<int>(std::trunc(std::fmod(seconds, 3600.0f)));
    if (seconds >= 3600) return fmt::format("{0}:{1:02}:{2:02}", t / 3600, inHour / 60, t % 60);
    return fmt::format("{0}:{1:02}", inHour / 60, t % 60);
}

// Minutes are not folded into hours: 125.7 s gives "02:05", and 3725 s gives "62:05".
std::string TopBarUI::CoolTimeText(float seconds) {
    const int minutes = static_cast<int>(std::trunc(seconds / 60));
    const int rest = static_cast<int>(std::trunc(seconds)) % 60;
    return fmt::format("{0:02}:{1:02}", minutes, rest);
}

UIManagerBase* TopBarUI::Manager() const {
    UIManagerBase* m = _uiManager.Get();
    // The cached manager is dropped as soon as it starts being destroyed, so a bar that outlives
    // it finds the next one. The result can still be null, and callers check for that.
    if (!m || m->IsDestroying()) {
        // The lobby's manager when there is one, else the level scene's.
        m = UIManagerBase::SceneUIManager();
        _uiManager = m;
    }
    return m;
}

void TopBarUI::Awake() {
    UIManagerBase* m = Manager();
    isRobbyScene = m && m->IsLobbyScene();
    // Parent and sibling index are recorded before Start installs the hooks that can lift a
    // counter; Lift needs both to put it back.
    if (Transform* c = coinUI.Get()) {
        coinUIParent = c->parent();
        coinUIIndex = c->GetSiblingIndex();
    }
    if (Transform* l = lifeUI.Get()) {
        lifeUIParent = l->parent();
        lifeUIIndex = l->GetSiblingIndex();
    }
    StartRoutine(CoUpdateLifeUI());
}

Routine TopBarUI::CoUpdateLifeUI() {
    while (true) {
        // Updates before waiting, so the display does not stay blank for the first second.
        UpdateLifeUI();
        co_await ws;
    }
}

void TopBarUI::Start() {
    UIManagerBase* m = Manager();
    if (!m) {
        Log::Warning("TopBarUI: no UI manager in the scene; the bar shows nothing");
        return;
    }
    Ref<TopBarUI> self = this;
    if (bAddToTargetDict) {
        // The hooks are assigned, not added, so the last participating bar to start is the one
        // that receives them.
        m->UpdateCoinText = [self](const std::string& text) {
            if (TopBarUI* bar = self.Get()) TopBarSetText(bar->coinText, text);
        };
        m->FocusCoinUI = [self](bool front) {
            TopBarUI* bar = self.Get();
            // Asks the bar for its current manager instead of capturing m, which may no longer be
            // the right one when the hook runs.
            UIManagerBase* ui = bar ? bar->Manager() : nullptr;
            if (!ui) return;
            // Brings the coin text up to date before the counter moves, whether it is being lifted
            // or put back.
            if (ui->UpdateCoinText) ui->UpdateCoinText(std::to_string(ui->gameData.coin));
            bar->Lift(bar->coinUI.Get(), bar->coinUIParent.Get(), bar->coinUIIndex, front);
        };
        m->FocusLifeUI = [self](bool front) {
            TopBarUI* bar = self.Get();
            if (!bar) return;
            bar->Lift(bar->lifeUI.Get(), bar->lifeUIParent.Get(), bar->lifeUIIndex, front);
        };
    }
    const bool infinite = m->heartInfiniteTime > 0;
    TopBarShow(infiniteLifeUI, infinite);
    TopBarShow(normalLifeUI, !infinite);
    TopBarSetText(coinText, std::to_string(m->gameData.coin));
    TopBarSetText(heartCountText, std::to_string(m->heartCount));

    if (Button* shop = openShopBtn.Get()) shop->onClick += [self] {
        if (TopBarUI* bar = self.Get()) bar->OnClickShop();
    };
    if (Button* life = openHeartPurchasePopupBtn.Get()) life->onClick += [self] {
        if (TopBarUI* bar = self.Get()) bar->OnClickLife();
    };
}

void TopBarUI::OnClickShop() {
    SoundManager::PlaySound("Button");
    UIManagerBase* m = Manager();
    if (!m) return;
    // The shop needs a connection; without one the network notice opens instead, even while
    // something is acting.
    if (Util::IsNetworkConnected()) {
        if (m->IsAnyActing()) return;
        if (PopupScreen* shop = m->GetUI("Shop")) shop->ScreenOn(true, kTopBarPopupFade);
        else Log::Warning("TopBarUI: no popup 'Shop'");
        return;
    }
    if (auto* confirm = m->GetUI<ConfirmPopup>("Confirm"))
        confirm->Set(eConfirmRequiredType::Network, nullptr)->ScreenOn(true, kTopBarPopupFade);
    else Log::Warning("TopBarUI: offline, and no popup 'Confirm' to say so");
}

void TopBarUI::OnClickLife() {
    SoundManager::PlaySound("Button");
    UIManagerBase* m = Manager();
    // The refill popup opens only when nothing is acting and at least one life is missing.
    if (!m || m->IsAnyActing() || m->gameData.IsHeartFull()) return;
    if (PopupScreen* hearts = m->GetUI("HeartPay")) hearts->ScreenOn(true, kTopBarPopupFade);
    else Log::Warning("TopBarUI: no popup 'HeartPay'");
}

// The order matters in both directions: the sibling position is set after the new parent, because
// it counts among that parent's children. A counter that was third in its row has index 2 and
// returns there.
void TopBarUI::Lift(Transform* counter, Transform* home, int homeIndex, bool front) {
    UIManagerBase* m = Manager();
    if (!counter || !m) return;
    if (front) {
        Transform* root = m->RootCvs();
        if (!root) return;
        counter->SetParent(root, true);
        counter->SetAsLastSibling();  // drawn above everything, popups included
    } else if (home) {
        counter->SetParent(home, true);
        counter->SetSiblingIndex(homeIndex);
    }
}

void TopBarUI::OnApplicationPause(bool pause) {
    // Only going into the pause refreshes the count; resuming leaves the display to the routine.
    if (!pause) return;
    if (UIManagerBase* m = Manager()) TopBarSetText(heartCountText, std::to_string(m->heartCount));
}

void TopBarUI::UpdateLifeUI() {
    UIManagerBase* m = Manager();
    if (!m) return;
    const float t = m->heartInfiniteTime;
    // Unlimited time takes precedence over a full count, so this branch returns before the normal
    // lives are looked at.
    if (t > 0) {
        // The views are switched only when the wrong one is showing, not on every tick.
        if (!TopBarShown(infiniteLifeUI)) {
            TopBarShow(normalLifeUI, false);
            TopBarShow(infiniteLifeUI, true);
        }
        TopBarSetText(coolTimeText, InfiniteTimeText(t));
        TopBarSetText(heartCountText, "\u221E");
        return;
    }
    GameData& record = m->gameData;
    if (record.IsHeartFull()) {
        // The views stay as they are: the clock does not run while every life is there.
        TopBarSetText(coolTimeText, Util::GetText_Localized("public_word_full"));
        TopBarSetText(heartCountText, std::to_string(record.maxheartCount));
        // Holds the countdown at its full length while no life is missing, so that it does not
        // carry over an old remainder.
        record.curHeartCoolTime = static_cast<float>(record.heartCooltime);
        return;
    }
    // Reached with lives missing and no unlimited time, so this is where the normal heart comes
    // back after unlimited time has run out.
    if (!TopBarShown(normalLifeUI)) {
        TopBarShow(infiniteLifeUI, false);
        TopBarShow(normalLifeUI, true);
    }
    TopBarSetText(heartCountText, std::to_string(m->heartCount));
    TopBarSetText(coolTimeText, CoolTimeText(record.curHeartCoolTime));
}
