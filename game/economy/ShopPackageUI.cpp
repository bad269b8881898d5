/*
 * Fills the view of one shop package and carries out its purchase. Set() stores the package and
 * the owner's callback, then writes price, reward lines and badge from it. A press on the pay
 * button goes through OnPay() to OnBought(), which works on the package stored last, so Set() has
 * to come before a press can buy. The scene's UI manager supplies the game data and receives the
 * grant.
 */
#include "economy/ShopPackageUI.h"

#include "core/World.h"
#include "core/Log.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "tween/Tween.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"
#include "uiframework/UIManagerBase.h"

#include <fmt/format.h>

#include <algorithm>

using namespace tn;

// The found manager is cached; a null or dying one triggers a new search, so the result can still
// be null and callers check it.
UIManagerBase* ShopPackageUI::Manager() {
    if (UIManagerBase* m = _uiManager.Get(); m && !m->IsDestroying()) return m;
    _uiManager = World::FindObjectOfType<UIManagerBase>();
    return _uiManager.Get();
}

void ShopPackageUI::Awake() {
    // The text may arrive after this view is gone, so the callback holds a Ref and checks it.
    Ref<Text> badge = doubleCollectingText;
    Util::SetText_Localized("public_word_more", [badge](const std::string& more) {
        if (Text* t = badge.Get()) t->SetText("X2\n" + more);
    });
    Ref<ShopPackageUI> self = this;
    if (Button* pay = payBtn.Get()) pay->onClick += [self] {
        if (ShopPackageUI* v = self.Get()) v->OnPay();
    };
}

void ShopPackageUI::Set(std::shared_ptr<PackageData> packageData, std::function<void()> callback,
                        bool isDoubleCollecting) {
    _packageData = std::move(packageData);
    InActivateShopUI = std::move(callback);
    const PackageData* pkg = _packageData.get();
    // The null package and the new callback are already stored here, so OnPay() finds nothing to
    // buy. Price and reward lines keep what they showed before.
    if (!pkg) {
        Log::Warning("shop view '{}': no package to show; its pay button stays off", gameObject()->name);
        if (Button* pay = payBtn.Get()) pay->interactable = false;
        return;
    }
    UIManagerBase* ui = Manager();
    if (isAdsProduct) {
        const int watched = ui ? ui->gameData.shopCoinRewardedCount : 0;
        if (Text* price = priceText.Get()) price->SetText(fmt::format("{0} / {1}", kAdRewardsPerDay - watched, kAdRewardsPerDay));
        if (Button* pay = payBtn.Get()) pay->interactable = watched < kAdRewardsPerDay;
    } else {
        if (Text* price = priceText.Get()) price->SetText(fmt::format("${0:.2f}", pkg->dollar));
        if (Button* pay = payBtn.Get()) pay->interactable = true;
    }
    // The package's amounts are already doubled, so the undoubled figure is half: 500 shows 250.
    if (Text* normal = normalAmountText.Get(); normal && isDoubleCollecting && !pkg->amounts.empty())
        normal->SetText(std::to_string(pkg->amounts[0] / 2));
    // The shorter list sets the line count, so neither is read past its end. Views beyond it are
    // hidden.
    const size_t lines = std::min(pkg->items.size(), pkg->amounts.size());
    for (size_t i = 0; i < rewardUIs.size(); ++i) {
        RewardUI* view = rewardUIs[i].Get();
        if (!view) continue;
        view->gameObject()->SetActive(i < lines);
        if (i < lines) view->Set(false, pkg->items[i].type, pkg->amounts[i], false, isLockedItemType);
    }
    if (GameObject* badgeGo = doubleCollectingUI.Get()) {
        Transform* badge = badgeGo->transform();
        // An earlier grow tween is ended first, or it would go on scaling a badge that this call
        // sets to zero.
        TweenManager::KillTarget(badge, false);
        badge->SetLocalScale({0, 0, 0});
        if (isDoubleCollecting) Tweens::Scale(badge, 1.0f, kBadgeScaleSeconds).SetEase(Ease::InOutBack);
    }
}

void ShopPackageUI::OnPay() {
    SoundManager::PlaySound("Button");
    if (!_packageData) return;
    if (isAdsProduct) {
        // (The ad coin offer is paid with the shop.)
        Log::Info("shop view '{}': the ad offer is not available here yet", gameObject()->name);
        return;
    }
    OnBought();
}

void ShopPackageUI::OnBought() {
    UIManagerBase* ui = Manager();
    if (!ui) {
        Log::Warning("shop view '{}': no UI manager in the scene; nothing bought", gameObject()->name);
        return;
    }
    // Kept alive for the whole grant: a listener may point this view at another package.
    const std::shared_ptr<PackageData> bought = _packageData;
    if (ui->StackPackageData) ui->StackPackageData(*bought);
    bought->CheckLogGainCoin("Purchase");
    ui->gameData.CheckFirstPurchase();
    if (InActivateShopUI) InActivateShopUI();
    ui->OnPurchase.Invoke();
}
