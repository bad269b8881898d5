/*
 * Shows how many of one booster the player owns and turns a press into either its action or a
 * purchase offer. Set picks the kind and SetBtn supplies the action; after that OnClick runs its
 * checks in order: something acting, level closed, none owned, and last the action. Counts are
 * read afresh from the manager's live record, so UpdateUI must run after each change to bring the
 * badge up to date.
 */
#include "ingame/ItemUI.h"

#include "board/GameManager.h"
#include "board/StageManager.h"
#include "economy/CurrencyPackagePopup.h"
#include "ingame/InGameUIManager.h"
#include "player/GameData.h"
#include "support/SoundManager.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

#include <string>

using namespace tn;

namespace {
constexpr float kItemPunch = 0.2f;
constexpr float kItemPunchDuration = 0.5f;
constexpr float kItemOfferFade = 0.25f;
constexpr const char* kItemPlus = "+";
} // namespace

void ItemUI::Start() { UI(); }

void ItemUI::SetManager(InGameUIManager* manager) { _ingameUIManager = manager; }

InGameUIManager* ItemUI::UI() {
    // Looked up on first need and again if the manager has gone, so SetManager is optional.
    if (!_ingameUIManager.Get()) _ingameUIManager = InGameUIManager::Instance();
    return _ingameUIManager.Get();
}

void ItemUI::Set(eRewardType type) {
    _itemType = type;
    UpdateUI();
}

int ItemUI::GetItemCount() {
    InGameUIManager* ui = UI();
    if (!ui) return 0;
    const GameData& data = ui->LiveRecord();
    switch (_itemType) {
    case eRewardType::Undo: return data.undoItemCount;
    case eRewardType::PutDown: return data.putDownItemCount;
    case eRewardType::Shuffle: return data.shuffleItemCount;
    default: return 0;
    }
}

void ItemUI::UpdateUI() {
    const int c = GetItemCount();
    // With none left the badge says what a press does: a "+" that opens the booster pack offer.
    if (Transform* badge = countUI.Get()) badge->gameObject()->SetActive(true);
    // The running punch is killed before a new one starts, so quick updates don't stack two tweens
    // on one scale.
    if (Button* b = btn.Get()) {
        Transform* t = b->transform();
        TweenManager::KillTarget(t, true);
        Tweens::PunchScale(t, {kItemPunch, kItemPunch, kItemPunch}, kItemPunchDuration, 10, 1);
    }
    if (Text* label = countText.Get()) label->SetText(c > 0 ? std::to_string(c) : std::string(kItemPlus));
}

void ItemUI::SetBtn(std::function<bool()> CanUseItem) {
    // Stored even without a button; OnClick reads it at press time, so a later call replaces the
    // action.
    _action = std::move(CanUseItem);
    Button* b = btn.Get();
    if (!b) return;
    Ref<ItemUI> self = this;
    _onClick = b->onClick.Subscribe([self] {
        if (ItemUI* item = self.Get()) item->OnClick();
    });
}

bool ItemUI::IsLevelClosed() {
    GameManager* gm = GameManager::Instance();
    StageManager* sm = StageManager::Instance();
    InGameUIManager* ui = UI();
    // A manager that doesn't exist counts as open, not as closed.
    return (gm && gm->isGameOvered) || (sm && sm->IsLoading()) || (ui && ui->isLevelEnding());
}

void ItemUI::OnClick() {
    SoundManager::PlaySound("ItemUI");
    InGameUIManager* ui = UI();
    if (!ui || ui->IsAnyActing()) return;
    // A popup opened now would keep the level-end screen from opening when the last tile lands.
    if (IsLevelClosed()) return;
    if (GetItemCount() == 0) {
        auto* offer = ui->GetUI<CurrencyPackagePopup>("CurrencyPack");
        if (!offer) return;
        Ref<ItemUI> self = this;
        // The offer's earlier callback is moved into the new one and run first, so adding the
        // badge refresh doesn't drop it.
        std::function<void()> before = std::move(offer->callback);
        offer->callback = [before, self] {
            if (before) before();
            if (ItemUI* item = self.Get()) item->UpdateUI();
        };
        offer->Set(_itemType);
        offer->ScreenOn(true, kItemOfferFade);
        return;
    }
    // The badge is redrawn only when the action reports that it acted; a refused press leaves it
    // as it was.
    if (_action && _action()) UpdateUI();
}
