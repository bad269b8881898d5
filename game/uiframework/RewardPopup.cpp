/*
 * Shows a package as a row of items and hands it to the scene's manager when the player confirms.
 * Set must come before the opening: it stores the package and whether it is already owed, and
 * OnPopup then records the debt if needed and builds the row. A watched ad doubles the shared
 * package in place, so the amounts queued by the later press are the doubled ones. The owed flag
 * ties these steps together, deciding whether the press moves an existing debt into the queue or
 * stacks a fresh package.
 */
#include "uiframework/RewardPopup.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"
#include "resources/Templates.h"
#include "services/AdManager.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "uiframework/UIManagerBase.h"

#include <algorithm>

using namespace tn;

RewardPopup* RewardPopup::Set(std::shared_ptr<PackageData> packageData, bool effectOn, bool playScaleTween,
                              bool alreadyOwed) {
    _packageData = std::move(packageData);
    _owed = alreadyOwed;
    // Each Set turns the offer back on, so WithoutDouble has to be chained after it, not before.
    _offerDouble = true;
    ClearItems();
    bEffectOn = effectOn;
    bPlayScaleTween = playScaleTween;
    return this;
}

void RewardPopup::ClearItems() {
    for (const Ref<RewardUI>& item : _items)
        if (RewardUI* ui = item.Get()) {
            ui->gameObject()->SetActive(false);  // gone from the row now, destroyed at the frame's end
            Object::Destroy(ui->gameObject());
        }
    _items.clear();
}

void RewardPopup::Init() {
    _uiManager = UIManagerBase::SceneUIManager();
    // The button handlers capture a Ref and test it, because they can outlive a plain pointer to
    // the popup.
    Ref<RewardPopup> self = this;
    if (Button* btn = rewardBtn.Get())
        btn->onClick += [self] {
            if (RewardPopup* p = self.Get()) p->OnRewardPressed();
        };
    if (Button* btn = doubleCoinBtn.Get())
        btn->onClick += [self] {
            if (RewardPopup* p = self.Get()) p->OnDoublePressed();
        };
}

UIManagerBase* RewardPopup::Manager() {
    // A cached manager that is being destroyed is looked up again, so the package goes to the
    // current scene's manager.
    if (!_uiManager || _uiManager->IsDestroying()) _uiManager = UIManagerBase::SceneUIManager();
    return _uiManager.Get();
}

void RewardPopup::OnRewardPressed() {
    SoundManager::PlaySound("Button");
    UIManagerBase* manager = Manager();
    if (_packageData && manager) {
        // Owed since it showed: it moves into the queue without being owed twice.
        if (_owed) manager->StackOwedPackageData(*_packageData);
        else if (manager->StackPackageData) manager->StackPackageData(*_packageData);
    } else if (_packageData) {
        Log::Warning("Reward popup: no scene manager to queue '{}' with", _packageData->name);
    }
    // Dropping the package before the close animation means a second press during the fade finds
    // nothing to queue.
    _packageData.reset();
    _owed = false;
    ScreenOn(false, 0.25f);
}

void RewardPopup::OnDoublePressed() {
    if (!_offerDouble) return;
    Ref<RewardPopup> self = this;
    auto watched = [self] {
        if (RewardPopup* p = self.Get()) p->OnDoubleWatched();
    };
    // Paid only when watched to the end; anything else leaves the package as it is.
    AdManager::Instance()->ShowReward(DOUBLE_AD_TYPE, watched);
}

void RewardPopup::OnDoubleWatched() {
    if (Button* btn = doubleCoinBtn.Get()) {
        btn->interactable = false;
        TweenManager::KillTarget(btn->transform());
        Tweens::Scale(btn->transform(), 0.0f, kDoubleBtnShrink);
    }
    // The ad may end after the reward was claimed; with the package gone there is nothing left to
    // double.
    if (!_packageData) return;
    std::vector<int32_t>& amounts = _packageData->amounts.Values();
    // The second half is owed as soon as the ad has paid for it.
    if (UIManagerBase* manager = Manager(); manager && _owed) manager->OweReward(*_packageData);
    // Must follow the OweReward above: with 50 already owed, owing another 50 makes 100, which
    // matches the doubled amount. Doubling first would owe 150.
    for (int32_t& amount : amounts) amount *= 2;
    // The row can be shorter than the package when building it stopped early, so only the indexes
    // present in all three lists are relabelled.
    const size_t shown = std::min({_items.size(), amounts.size(), _packageData->items.size()});
    for (size_t i = 0; i < shown; ++i)
        if (RewardUI* item = _items[i].Get())
            Util::SetAmountText(_packageData->items[i].type, amounts[i], item->rewardAmountText.Get());
}

void RewardPopup::OnPopup() {
    SoundManager::PlaySound("Reward");
    if (Button* btn = doubleCoinBtn.Get()) {
        TweenManager::KillTarget(btn->transform());
        btn->transform()->SetLocalScale({0, 0, 0});
        btn->interactable = false;
    }
    ClearItems();
    // Shown is owed: a quit or a crash before the press pays it at the next lobby entry.
    if (_packageData && !_owed)
        if (UIManagerBase* manager = Manager()) {
            manager->OweReward(*_packageData);
            // Set only once a manager has taken the debt. It also keeps a reopening from owing the
            // same package again.
            _owed = true;
        }
    if (_packageData) {
        Transform* row = rewardUIContent.Get();
        const size_t lines = std::min(_packageData->items.size(), _packageData->amounts.size());
        for (size_t i = 0; i < lines; ++i) {
            GameObject* go = row ? Templates::Instantiate(rewardUIPrefab, row) : nullptr;
            RewardUI* item = go ? go->GetComponent<RewardUI>() : nullptr;
            if (!item) {
                Log::Warning("Reward popup: template '{}' made no reward item", rewardUIPrefab);
                if (go) Object::Destroy(go);
                // Stopping rather than skipping keeps item i in step with package entry i, which
                // OnDoubleWatched relies on when it rewrites the amounts.
                break;
            }
            item->Set(bEffectOn, _packageData->items[i].type, _packageData->amounts[i], false, false);
            _items.emplace_back(item);
        }
    }

    Transform* panel = scaleContainer ? scaleContainer.Get() : transform();
    TweenManager::KillTarget(panel);
    if (bPlayScaleTween) {
        panel->SetLocalScale({0, 0, 0});
        Ref<RewardPopup> self = this;
        Tweens::Scale(panel, 1.0f, kPopDuration).OnComplete([self] {
            if (RewardPopup* p = self.Get()) p->ShowDoubleButton();
        });
    } else {
        panel->SetLocalScale({1, 1, 1});
        ShowDoubleButton();
    }
}

// The button grows from the zero scale set in OnPopup and accepts presses only once full size, so
// the ad can't be started by a touch during the pop-in.
void RewardPopup::ShowDoubleButton() {
    Button* btn = doubleCoinBtn.Get();
    if (!btn || !_offerDouble) return;
    Ref<Button> b = btn;
    Tweens::Scale(btn->transform(), 1.0f, kDoubleBtnGrow).SetEase(Ease::InOutBack).OnComplete([b] {
        if (Button* button = b.Get()) button->interactable = true;
    });
}

void RewardPopup::DoScreeOn(bool on) {
    CanvasGroup* group = cvsGroup.Get();
    // Leaving before FadeForScreenOn keeps the flags and the popup count untouched when there is
    // no group to fade.
    if (!group) return;
    TweenManager::KillTarget(group, true);
    // The claim button takes touches exactly while the popup is open.
    if (Button* btn = rewardBtn.Get())
        if (Image* img = btn->GetComponent<Image>()) img->raycastTarget = on;
    Tween& fade = FadeForScreenOn(on);
    // With a zero duration the fade is completed within this call, so the end-of-animation
    // bookkeeping doesn't wait for a later frame.
    if (fadeDuration <= 0) fade.Complete();
}
