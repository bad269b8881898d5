/*
 * Sells or gives a refill of lives, for coins, for a watched ad, or free the first time. A stored
 * count of past refills picks the offer each time the popup opens: free at zero, a day of
 * unlimited lives at one set count, a normal refill otherwise. The three buttons all end in one
 * reward step, which hands a package to the scene's UI manager, and then raise the count. While
 * the popup is usable, a routine keeps the life count and countdown current.
 */
#include "uiframework/HeartPayPopup.h"

#include "common/ItemData.h"
#include "common/PackageData.h"
#include "common/PrefKeys.h"
#include "common/eRewardType.h"
#include "core/Log.h"
#include "services/AdManager.h"
#include "services/AnalyticsSystem.h"
#include "storage/PlayerPrefs.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "tween/Ease.h"
#include "tween/Tween.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"
#include "uiframework/TopBarUI.h"
#include "uiframework/UIManagerBase.h"

#include <string>
#include <utility>

using namespace tn;

namespace {

constexpr float kHeartPayFade = 0.25f;
constexpr float kHeartPayFingerScale = 0.75f;
constexpr float kHeartPayFingerPulse = 0.9f;

void HeartPaySetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->SetText(text);
}

void HeartPayShow(const Ref<Button>& button, bool on) {
    if (Button* b = button.Get()) b->gameObject()->SetActive(on);
}

void HeartPayShow(const Ref<GameObject>& view, bool on) {
    if (GameObject* go = view.Get()) go->SetActive(on);
}

} // namespace

// Keeps the manager between calls but looks it up again when it is gone or being destroyed. The
// result can still be null in a scene without one, so callers check it.
UIManagerBase* HeartPayPopup::Manager() {
    UIManagerBase* m = _uiManager.Get();
    if (!m || m->IsDestroying()) {
        m = UIManagerBase::SceneUIManager();
        _uiManager = m;
    }
    return m;
}

void HeartPayPopup::Awake() {
    PopupScreen::Awake();
    Manager();
    StartRoutine(CoUpdateHeartUI());
    if (Text* t = infiniteLifeTimeText.Get()) {
        Ref<Text> label = t;
        // The word may arrive after the popup is gone, so the callback holds a reference to the
        // label and not to the popup.
        Util::SetText_Localized("public_word_hour", [label](const std::string& hour) {
            if (Text* l = label.Get()) l->SetText("24 " + hour);
        });
    }
    // The handlers are added once, here and not on each opening; adding them again would make one
    // press pay twice.
    Ref<HeartPayPopup> self = this;
    if (Button* b = fillLifeBtn.Get()) b->onClick += [self] {
        if (HeartPayPopup* p = self.Get()) p->OnClickCoin();
    };
    if (Button* b = freeFillLifeBtn.Get()) b->onClick += [self] {
        if (HeartPayPopup* p = self.Get()) p->OnClickFree();
    };
    if (Button* b = fillLife_AdsBtn.Get()) b->onClick += [self] {
        if (HeartPayPopup* p = self.Get()) p->OnClickAds();
    };
}

Routine HeartPayPopup::CoUpdateHeartUI() {
    while (true) {
        co_await ws;
        const CanvasGroup* group = cvsGroup.Get();
        // The order matters: IsFullHeart is not a plain test but also writes the labels, so it
        // comes last and runs only while the popup is usable. When lives are full it has already
        // set the text, and UpdateHeartUI must not overwrite it.
        if (Util::PopupCount() != 0 && group && group->interactable && !IsFullHeart()) UpdateHeartUI();
    }
}

bool HeartPayPopup::IsFullHeart() {
    UIManagerBase* m = Manager();
    if (!m || !m->gameData.IsHeartFull()) return false;
    HeartPaySetText(heartCoolTimeText, Util::GetText_Localized("public_word_full"));
    HeartPaySetText(heartCountText, std::to_string(m->gameData.maxheartCount));
    // Puts the countdown back to its full length, so no partly elapsed wait is left over while
    // lives are full.
    m->gameData.curHeartCoolTime = static_cast<float>(m->gameData.heartCooltime);
    return true;
}

void HeartPayPopup::UpdateHeartUI() {
    UIManagerBase* m = Manager();
    if (!m) return;
    HeartPaySetText(heartCountText, std::to_string(m->heartCount));
    HeartPaySetText(heartCoolTimeText, TopBarUI::CoolTimeText(m->gameData.curHeartCoolTime));
}

void HeartPayPopup::OnPopup() {
    UIManagerBase* m = Manager();
    // Runs before the labels are filled, so they show the life count and countdown it leaves
    // behind.
    if (m) m->CalculateFlowedTime();
    UpdateHeartUI();

    const int count = PlayerPrefs::GetInt(PrefKeys::HeartPayCount, PrefKeys::HeartPayCountDefault);
    // The very first refill is free and cannot be declined.
    if (Button* exit = exitBtn.Get()) exit->gameObject()->SetActive(count != 0);

    if (GameObject* finger = fingerObj.Get()) {
        // Ends the pulse of an earlier opening and restores full size; otherwise two endless
        // tweens would work on the same transform. The new one swings between 1 and 0.75, taking
        // 0.9 seconds each way.
        TweenManager::KillTarget(finger->transform());
        finger->transform()->SetLocalScale({1, 1, 1});
        Tweens::Scale(finger->transform(), kHeartPayFingerScale, kHeartPayFingerPulse).SetLoops(-1, LoopType::Yoyo);
    }

    // Fixed at opening and read again by RefillPackage when the player pays, so the reward matches
    // the offer on screen.
    isInfiniteLifePopup = count == kInfiniteLifeOfferCount;
    const bool ad = m && m->gameData.CanProvideRewardAD(kFillLifeAdType);

    // All three buttons are hidden first, then exactly one is shown: free on the first refill,
    // else the ad button if an ad can be given, else the coin button. Without a manager it falls
    // to coins.
    HeartPayShow(freeFillLifeBtn, false);
    HeartPayShow(fillLifeBtn, false);
    HeartPayShow(fillLife_AdsBtn, false);
    HeartPayShow(fillLifeUI, !isInfiniteLifePopup);
    HeartPayShow(infiniteLifeUI, isInfiniteLifePopup);
    if (count == 0) {
        HeartPayShow(freeFillLifeBtn, true);
    } else {
        HeartPayShow(fillLifeBtn, !ad);
        HeartPayShow(fillLife_AdsBtn, ad);
    }
    const int missing = m ? kFillLifeCoins - m->gameData.coin : 0;
    // The shortfall line belongs to the coin button only, so it stays hidden when the refill is
    // free, an ad is on offer or the player has enough coins.
    const bool short_ = count != 0 && !ad && missing > 0;
    if (Text* t = shortfallText.Get()) {
        if (short_) {
            std::string line = Util::GetText_Localized("popup_heartPay_short");
            const size_t at = line.find("{0}");
            // The 3 is the length of "{0}". A shortfall of 40 puts "40" in its place, and a
            // translation without the placeholder is shown unchanged.
            if (at != std::string::npos) line.replace(at, 3, std::to_string(missing));
            t->SetText(line);
        }
        t->gameObject()->SetActive(short_);
    }
}

void HeartPayPopup::OnClose() {
    // The callback serves one opening only; kept, it would run again after a later refill that
    // nobody tied to it.
    OnFilledLife = nullptr;
    PopupScreen::OnClose();
}

PackageData HeartPayPopup::RefillPackage() const {
    // A catalogue line: a day of unlimited lives is held in minutes.
    if (isInfiniteLifePopup) return PackageData("", "", {ItemData(eRewardType::OneDayLife, 0, 0)}, {1}, 0, 0, 0);
    return PackageData("", "", {ItemData(eRewardType::FillLife, 0, 0)}, {1}, 0, 0, 0);
}

void HeartPayPopup::CountRefill() {
    PlayerPrefs::SetInt(PrefKeys::HeartPayCount,
                        PlayerPrefs::GetInt(PrefKeys::HeartPayCount, PrefKeys::HeartPayCountDefault) + 1);
}

void HeartPayPopup::OnClickCoin() {
    SoundManager::PlaySound("Button");
    UIManagerBase* m = Manager();
    // Presses are ignored while the manager reports something in progress, so a second tap cannot
    // pay during a running reward.
    if (!m || m->IsAnyActing()) return;
    if (!m->gameData.HasEnoughMoney(kFillLifeCoins)) {
        // Nothing is charged or counted here; the shop opens while this popup is not closed.
        if (PopupScreen* shop = m->GetUI("Shop")) shop->ScreenOn(true, kHeartPayFade);
        else Log::Warning("HeartPayPopup: not enough coins, and no popup 'Shop'");
        return;
    }
    m->gameData.LoseCurrency(kFillLifeCoins);
    AnalyticsSystem::EventLog("CoinConsumed",
                              {"CoinConsumed_Level",
                               PlayerPrefs::GetInt(PrefKeys::StageIndex, PrefKeys::StageIndexDefaultForAnalytics),
                               "CoinConsumed_Type", "LifeCharge", "CoinConsumed_Amount", kFillLifeCoins});
    // The coins are already taken at this point, and the count goes up last. It selects the next
    // opening's offer and does not affect the package being given now.
    CheckSceneAndRewardHeart(RefillPackage());
    CountRefill();
}

void HeartPayPopup::OnClickFree() {
    SoundManager::PlaySound("Button");
    UIManagerBase* m = Manager();
    if (!m || m->IsAnyActing()) return;
    // Built directly instead of through RefillPackage, so the free button always gives a normal
    // refill.
    CheckSceneAndRewardHeart(PackageData("", "", {ItemData(eRewardType::FillLife, 0, 0)}, {1}, 0, 0, 0));
    CountRefill();
}

void HeartPayPopup::OnClickAds() {
    SoundManager::PlaySound("Button");
    UIManagerBase* m = Manager();
    if (!m || m->IsAnyActing()) return;
    Ref<HeartPayPopup> self = this;
    // The reward waits for the ad's callback, by which time the popup may be gone; the reference
    // is checked before it is used.
    AdManager::Instance()->ShowReward(kFillLifeAdType, [self] {
        if (HeartPayPopup* p = self.Get()) p->OnAdWatched();
    });
}

void HeartPayPopup::OnAdWatched() {
    // Fetched afresh, since the manager from the button press may have been replaced while the ad
    // was showing.
    UIManagerBase* m = Manager();
    if (!m) return;
    ++m->gameData.fillLifeRewardedCount;
    CheckSceneAndRewardHeart(RefillPackage());
    CountRefill();
}

void HeartPayPopup::CheckSceneAndRewardHeart(const PackageData& package) {
    UIManagerBase* m = Manager();
    if (!m) return;
    // The package is queued before either gain call below, which takes no package of its own.
    if (m->StackPackageData) m->StackPackageData(package);
    // Taken now: closing clears it.
    std::function<void()> filled = OnFilledLife;
    if (m->IsLobbyScene()) {
        // In the lobby the popup closes first and the saved callback is handed to GainReward.
        // Elsewhere the reward is given directly and the callback is run from here.
        ScreenOn(false, kHeartPayFade);
        m->GainReward([filled] {
            if (filled) filled();
        });
        return;
    }
    m->GainRewardSimply();
    if (filled) {
        filled();  // the retry that asked for lives goes on, and closes every popup itself
        return;
    }
    // Nothing follows: the popup would stay open, and on the first refill it has no close button.
    ScreenOn(false, kHeartPayFade);
}
