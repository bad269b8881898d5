/*
 * Shows the spots that can be built now on a fixed set of cards, which move between an idle list
 * and a shown list. Opening the popup blocks the lobby, writes title and progress, and then has
 * idle cards filled, sorted and the tray sized to them. The callback handed to each card records
 * that card as the selection. The update after a build works on that selection, so it has to be
 * still set at that moment.
 */
#include "meta/SelectMetaPopup.h"

#include "ui/GridLayoutGroup.h"
#include <algorithm>

#include "core/GameObject.h"
#include "meta/IMetaLobby.h"
#include "meta/MetaManager.h"
#include "player/GameData.h"
#include "support/Util.h"
#include "uiframework/UIManagerBase.h"

#include <algorithm>
#include <fmt/format.h>

using namespace tn;

void SelectMetaPopup::Awake() {
    PopupScreen::Awake();
    if (Button* exit = exitBtn.Get()) {
        // After the frame's own handler (the sound and the close): the lobby takes touches again.
        exit->onClick += [] {
            if (IMetaLobby* lobby = Uplink<IMetaLobby>::Get()) lobby->WholeUIInteractableOn(true);
            if (MetaManager::HasInstance())
                if (UIManagerBase* ui = MetaManager::Instance()->GetUIManager()) ui->SetIsAnyActing(false, "SelectMetaPopup::Awake (exit)");
        };
    }
}

void SelectMetaPopup::OnPopup() {
    if (IMetaLobby* lobby = Uplink<IMetaLobby>::Get()) lobby->WholeUIInteractableOn(false);
    // The list's own group is switched on again here because BlockTouchOtherMetaButton may have
    // switched it off during the last opening.
    if (CanvasGroup* group = cvsGroup.Get()) group->interactable = true;
    MetaManager* m = MetaManager::Instance();
    const RoomSO* room = m->GetCurrentBuildingRoom();
    const int built = m->GetUIManager() ? m->GetUIManager()->gameData.builtCountInRoom : 0;
    const int total = m->GetNeedBuildCountPerRoom();
    if (Text* t = popupTitle.Get())
        t->SetText(Util::GetText_Localized(fmt::format("popup_select_title_{}", room ? room->index : 1)));
    if (Text* t = progressText.Get()) t->SetText(fmt::format("{}/{}", built, total));
    // The division is done in float, so 3 of 8 gives 0.375; a room without a total shows an empty
    // bar instead of dividing by zero.
    if (Slider* s = slider.Get()) s->SetValueWithoutNotify(total > 0 ? static_cast<float>(built) / total : 0.0f);
    SetBuildMode();
}

void SelectMetaPopup::SetBuildMode() {
    MetaManager* m = MetaManager::Instance();
    // Each pass removes one idle entry, so the loop ends when the pool runs out, if not earlier
    // because no spot is offered. The variants are marked as listed before the next query, so that
    // a spot which has its card is not asked for again.
    while (!unUsedMetaUIList.empty()) {
        std::optional<MetaManager::MetaArray> metas = m->GetBuildableMetas();
        if (!metas || metas->empty()) break;
        for (const MetaSO& meta : *metas) meta.buildData->isListedUp = true;
        AddNewMetaUI(*metas);
    }
    // Dead references must go before the sort, whose comparison reads through both cards without a
    // check.
    std::erase_if(metaUIList, [](const Ref<MetaUI>& card) { return !card; });
    // A card without data counts as level 0. Cards of equal level keep their list order here, but
    // the loop below moves each one to the front, so in the container the later of two equals
    // comes first.
    std::stable_sort(metaUIList.begin(), metaUIList.end(), [](const Ref<MetaUI>& a, const Ref<MetaUI>& b) {
        const int la = a->_metaDatas.empty() ? 0 : a->_metaDatas.front().minLevel;
        const int lb = b->_metaDatas.empty() ? 0 : b->_metaDatas.front().minLevel;
        return la > lb;
    });
    // Highest first, each to the front: the container reads from the lowest level up.
    for (const Ref<MetaUI>& card : metaUIList) {
        card->transform()->SetAsFirstSibling();
        card->CheckBuildable();
    }
    FitTrayToCards();
}

void SelectMetaPopup::FitTrayToCards() {
    RectTransform* tray = cardTray.Get();
    Transform* container = cardContainer.Get();
    auto* grid = container ? container->gameObject()->GetComponent<GridLayoutGroup>() : nullptr;
    if (!tray || !grid) return;
    const int columns = std::max(1, grid->constraintCount);
    // Counts live cards only, and at least one, so an empty list still leaves a tray the size of
    // one card.
    const int count = std::max(1, static_cast<int>(std::count_if(metaUIList.begin(), metaUIList.end(),
                                                                 [](const Ref<MetaUI>& c) { return c.Get() != nullptr; })));
    // Rounds up: 7 cards in 3 columns give (7 + 2) / 3 = 3 rows. With 2 cards there is 1 row and
    // the grid is only 2 cells across, with one gap between them.
    const int rows = (count + columns - 1) / columns;
    const int across = std::min(count, columns);
    const Vector2 gridSize{across * grid->cellSize.x + (across - 1) * grid->spacing.x,
                            rows * grid->cellSize.y + (rows - 1) * grid->spacing.y};
    const Vector2 traySize{gridSize.x + 2 * cardTrayPadding, gridSize.y + 2 * cardTrayPadding};
    // Anchor and pivot both sit at the top centre, so the negative offset below is the distance
    // down from the panel's top edge and extra rows extend the tray downwards.
    tray->SetAnchors({0.5f, 1}, {0.5f, 1});
    tray->SetPivot({0.5f, 1});
    tray->SetSizeDelta(traySize);
    tray->SetAnchoredPosition({0, -cardTrayTop});
    if (auto* area = static_cast<RectTransform*>(container)) {
        area->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        area->SetPivot({0.5f, 0.5f});
        area->SetSizeDelta(gridSize);
        area->SetAnchoredPosition({0, 0});
    }
    // Only the height follows the cards; the width stays. With a top of 100, a tray of 400 and a
    // margin of 50 the panel becomes 550 high.
    if (RectTransform* p = panel.Get()) p->SetSizeDelta({p->sizeDelta().x, cardTrayTop + traySize.y + panelBottomMargin});
}

void SelectMetaPopup::AddNewMetaUI(const std::vector<MetaSO>& metaDatas) {
    if (unUsedMetaUIList.empty()) return;
    Ref<MetaUI> card = unUsedMetaUIList.front();
    unUsedMetaUIList.erase(unUsedMetaUIList.begin());
    if (!card) return;
    Ref<SelectMetaPopup> self = this;
    // The callback looks the popup up through its Ref when it runs, so it does nothing once the
    // popup is gone.
    card->Set(metaDatas, [self, card] {
        if (SelectMetaPopup* p = self.Get()) p->curSelectedMetaUI = card;
    });
    metaUIList.push_back(card);
}

// Cards that no longer exist are dropped instead of pooled. With the selection cleared too, a
// following OnUpdateBuildUIs returns at once.
void SelectMetaPopup::CleanList() {
    for (const Ref<MetaUI>& card : metaUIList)
        if (MetaUI* c = card.Get()) {
            c->ResetData();
            unUsedMetaUIList.push_back(card);
        }
    metaUIList.clear();
    curSelectedMetaUI = nullptr;
}

void SelectMetaPopup::BlockTouchOtherMetaButton() {
    if (CanvasGroup* group = cvsGroup.Get()) group->interactable = false;
}

void SelectMetaPopup::OnUpdateBuildUIs() {
    MetaUI* card = curSelectedMetaUI.Get();
    if (!card) return;
    const auto it = std::find(metaUIList.begin(), metaUIList.end(), curSelectedMetaUI);
    // The card leaves the shown list before it joins the pool: a card in both could be filled for
    // a new spot while still listed for the old one.
    if (it != metaUIList.end()) metaUIList.erase(it);
    card->ResetData();
    unUsedMetaUIList.push_back(curSelectedMetaUI);
    curSelectedMetaUI = nullptr;
    // The remaining cards keep their order, so only the size has to be worked out again.
    FitTrayToCards();
}

void SelectMetaPopup::OnClose() {
    // However the list closed (its exit, or a card leading on to the build), no card stays pressed
    // and the list is not left blocked for its next opening.
    for (const Ref<MetaUI>& card : metaUIList)
        if (MetaUI* c = card.Get()) c->isPressed = false;
    PopupScreen::OnClose();
}
