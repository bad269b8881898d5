#pragma once
// The spot list of the current room: one card per spot that is unlocked and not yet built, read
// from the lowest level to the highest, with the room's title and its built / total progress. The
// cards come from a fixed pool placed in the popup, so it shows at most that many spots; a spot
// keeps its card (isListedUp) until it is built.
#include "core/Ref.h"
#include "core/Transform.h"
#include "meta/MetaSO.h"
#include "meta/MetaUI.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "uiframework/PopupScreen.h"

#include <vector>

class SelectMetaPopup : public PopupScreen {
public:
    tn::Ref<tn::Text> popupTitle;
    tn::Ref<tn::Text> progressText;
    tn::Ref<tn::Slider> slider;
    std::vector<tn::Ref<MetaUI>> unUsedMetaUIList;
    std::vector<tn::Ref<MetaUI>> metaUIList;
    tn::Ref<MetaUI> curSelectedMetaUI;
    tn::Ref<tn::Transform> cardContainer;  // the cards' parent, in reading order (a grid)
    // The tray under the cards and the panel around it shrink to the rows the cards fill: the tray
    // hangs from the panel's top at `cardTrayTop`, `cardTrayPadding` round the grid, and the panel
    // ends `panelBottomMargin` below it. Unset, they keep the size they were built with.
    tn::Ref<tn::RectTransform> cardTray;
    tn::Ref<tn::RectTransform> panel;
    float cardTrayTop = 0;
    float cardTrayPadding = 0;
    float panelBottomMargin = 0;

    // The tray and panel fitted to the cards in the list.
    void FitTrayToCards();

    void Init() override {}
    // Fills idle cards with the spots the room offers, then orders the cards by level.
    void SetBuildMode();
    void AddNewMetaUI(const std::vector<MetaSO>& metaDatas);
    // Every card back to the pool (a room's history starts over).
    void CleanList();
    // The list stops taking touches while a tapped card leads on.
    void BlockTouchOtherMetaButton();
    // The build count changed: the built spot's card goes back to the pool.
    void OnUpdateBuildUIs();

protected:
    void Awake() override;
    void OnPopup() override;
    void OnClose() override;
};
