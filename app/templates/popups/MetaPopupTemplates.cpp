/*
 * Builds two popups for choosing and building things in a room: a panel with a pool of cards in a
 * grid, and a bar with three variant buttons that has no panel or backdrop. The first takes its
 * frame from PopupLook::Build and wires it by hand. The second makes its own root in the same
 * closed state. Both fill the popup component's fields under a BuildScope and leave pictures,
 * counts and card states at neutral starting values.
 */
#include "templates/popups/MetaPopupTemplates.h"

#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "core/World.h"
#include "meta/BuildMetaPopup.h"
#include "meta/MetaUI.h"
#include "meta/SelectMetaPopup.h"
#include "render/Sprite.h"
#include "support/Util.h"
#include "templates/TemplateKit.h"
#include "templates/Theme.h"
#include "templates/popups/PopupLook.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/GridLayoutGroup.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"

#include <fmt/format.h>

using namespace tn;

namespace {

constexpr Vector2 kMetaPopupPanel{960, 1380};
// Three cards and two gaps of 15 take 3 * 270 + 30 = 840 of the container's 850, so a wider card
// needs a wider container or smaller gaps.
constexpr Vector2 kMetaPopupCard{270, 340};
constexpr float kMetaPopupTrayTop = 250;     // from the panel's top: under the ribbon and the bar
constexpr float kMetaPopupTrayPadding = 24;  // round the cards

// One card of the pool: the root takes the tap, its first child is what pulses.
MetaUI* MetaPopupCard(int i, Transform* container) {
    // The root holds the invisible tap surface and the button, and everything visible goes into
    // the body under it. The body must stay the first child, since the pulse finds it by that
    // position. Pulsing it does not change the area that takes the tap.
    GameObject* root = GameObject::CreateUI(fmt::format("MetaUI{}", i), container);
    root->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, 0}, kMetaPopupCard);
    Image* hit = TemplateKit::TintedPicture(root, "", Color::clear(), 0, true);
    auto* card = root->AddComponent<MetaUI>();
    auto* btn = root->AddComponent<Button>();
    btn->targetGraphic = hit;
    card->buildMetaBtn = btn;

    GameObject* body = GameObject::CreateUI("cardBody", root->transform());
    body->rectTransform()->Stretch();
    TemplateKit::TintedPicture(body, "Sprites/BuildMeta/Card", Color::white(), 60);
    GameObject* picture = TemplateKit::Box("metaImg", body->transform(), {0.5f, 1}, {0, -130}, {220, 200});
    // Starts without a sprite. Keeping the aspect lets pictures of different shapes fit the same
    // 220 x 200 box undistorted.
    card->metaImg = TemplateKit::TintedPicture(picture, "");
    card->metaImg->preserveAspect = true;

    // Sibling order is drawing order here: the blocker covers the card face and the picture, while
    // the pill and both texts are created later and stay readable above it.
    GameObject* blocker = GameObject::CreateUI("buildBlocker", body->transform());
    blocker->rectTransform()->Stretch();
    TemplateKit::TintedPicture(blocker, "Sprites/BuildMeta/Blocker", Color::white(), 60);
    TemplateKit::TintedPicture(TemplateKit::Box("lock", blocker->transform(), {0.5f, 1}, {0, -125}, {90, 105}), "Sprites/BuildMeta/Lock");
    card->buildBlocker = blocker->transform();

    // Shown while open: the green "Build" pill with the hammer badge at the card's upper right.
    GameObject* pill = TemplateKit::Box("showBuildableMark", body->transform(), {0.5f, 0}, {0, 58}, {220, 84});
    card->showBuildableMark = TemplateKit::TintedPicture(pill, "Sprites/UI/Button", Theme::Green, 30);
    // Placed from the pill's centre, which is 58 above the card's bottom: 58 + 252 = 310 of the
    // card's 340, and 105 to the right of its middle. As the pill's child it appears and
    // disappears with it, and it has to be moved again if the pill or card changes size.
    TemplateKit::TintedPicture(TemplateKit::Box("hammer", pill->transform(), {0.5f, 0.5f}, {105, 252}, {76, 76}),
                     "Sprites/BuildMeta/BuildableMark");
    // A sibling of the pill, not its child, so hiding the pill does not hide this text.
    card->hardCostText = TemplateKit::Label(TemplateKit::Box("hardCostText", body->transform(), {0.5f, 0}, {0, 62}, {200, 70}),
                                        Util::GetText_Localized("public_word_build"), 44, Color::white());
    PopupLook::StyleOnColor(card->hardCostText.Get(), 44, Theme::GreenDark);
    // Shares the pill's place at the bottom of the card, so it starts empty and draws nothing over
    // the pill.
    card->preConditionText =
        TemplateKit::Label(TemplateKit::Box("preConditionText", body->transform(), {0.5f, 0}, {0, 58}, {230, 80}), "", 44,
                       Theme::Ink);
    // Pool cards wait inactive, so a list that needs fewer than the whole pool shows no blank
    // ones.
    root->SetActive(false);
    return card;
}

} // namespace

GameObject* MetaPopupTemplates::BuildSelectMeta(const std::string& name, int layer, Transform* parent) {
    BuildScope scope;
    // This builder does not go through PopupLook::Setup, so the layer, scale container, exit
    // button and title text are set here by hand.
    PopupLook::Frame f = PopupLook::Build(name, parent, kMetaPopupPanel);
    Transform* panel = f.container;
    auto* popup = f.root->AddComponent<SelectMetaPopup>();
    popup->layer = layer;
    popup->SetScaleContainer(panel);
    popup->SetExitButton(f.exitBtn);
    // The object takes the name of the popup's field, so it is addressed as "popupTitle" instead
    // of the frame's "titleText".
    f.title->gameObject()->name = "popupTitle";
    f.title->SetText(Util::GetText_Localized("popup_select_title_1"));
    popup->popupTitle = f.title;

    // Built / total: the room's gold bar under the ribbon, its count in ink beside it.
    GameObject* bar = TemplateKit::Box("slider", panel, {0.5f, 1}, {-70, -178}, {600, 64});
    TemplateKit::TintedPicture(bar, "Sprites/LobbyEntry/ProgressTrack", Color::white(), 28);
    GameObject* fill = GameObject::CreateUI("Fill", bar->transform());
    fill->rectTransform()->Stretch(8, 8, 8, 8);
    TemplateKit::TintedPicture(fill, "Sprites/LobbyEntry/ProgressFill", Color::white(), 20);
    auto* slider = bar->AddComponent<Slider>();
    // The slider only displays progress. It sizes the fill inside the track and must not react to
    // dragging.
    slider->interactable = false;
    slider->fillRect = fill->rectTransform();
    popup->slider = slider;
    // The bar ends at x = -70 + 300 = 230 and this box starts at 320 - 80 = 240. The left
    // alignment keeps the count next to the bar however many digits it has.
    Text* progress = TemplateKit::Label(TemplateKit::Box("progressText", panel, {0.5f, 1}, {320, -178}, {160, 70}), "0/0",
                                        Theme::BodySize, Theme::Ink);
    progress->SetDisplayFace(true);
    progress->SetAlignment(Alignment::MiddleLeft);
    popup->progressText = progress;

    // The tray is fitted to the cards each time the list fills (the popup's FitTrayToCards).
    GameObject* tray = TemplateKit::Box("cardTray", panel, {0.5f, 1}, {0, -kMetaPopupTrayTop}, {880, 1030});
    // With the pivot on the top edge, the tray's top stays 250 below the panel's top and a change
    // of height moves only its lower edge.
    tray->rectTransform()->SetPivot({0.5f, 1});
    TemplateKit::TintedPicture(tray, "Sprites/UI/Panel", Theme::Cream, 32);
    GameObject* container = TemplateKit::Box("cardContainer", tray->transform(), {0.5f, 0.5f}, {0, 0}, {850, 1000});
    auto* grid = container->AddComponent<GridLayoutGroup>();
    grid->cellSize = kMetaPopupCard;
    grid->spacing = {15, 24};
    // Always three columns, so the full pool of six makes two rows: 2 * 340 + 24 = 704 high. Short
    // lists start at the top because of the upper alignment.
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->childAlignment = Alignment::UpperCenter;
    popup->cardContainer = container->transform();
    popup->cardTray = tray->rectTransform();
    // The cast is unchecked but holds, as the frame's panel is a UI object and its transform is a
    // RectTransform.
    popup->panel = static_cast<RectTransform*>(panel);
    // The popup refits the tray with the same measures it was built with, so they are passed on
    // instead of being repeated there.
    popup->cardTrayTop = kMetaPopupTrayTop;
    popup->cardTrayPadding = kMetaPopupTrayPadding;
    popup->panelBottomMargin = Theme::PopupBottomMargin;
    for (int i = 0; i < CARD_POOL_SIZE; ++i) popup->unUsedMetaUIList.emplace_back(MetaPopupCard(i, container->transform()));
    return f.root;
}

GameObject* MetaPopupTemplates::BuildBuildMeta(const std::string& name, int layer, Transform* parent) {
    BuildScope scope;
    // No dimmed backdrop and no panel: the previews stand in the room above the bar.
    GameObject* root = GameObject::CreateUI(name, parent);
    root->rectTransform()->Stretch();
    auto* group = root->AddComponent<CanvasGroup>();
    // The closed state, as in PopupLook::Build: invisible and letting touches through until the
    // popup opens.
    group->SetAlpha(0);
    group->interactable = false;
    group->blocksRaycasts = false;
    GameObject* panel = GameObject::CreateUI(name, root->transform());
    panel->rectTransform()->Stretch();

    // A sheet from below the screen's edge: a room lifted over it never shows what lies under the room.
    GameObject* bar = TemplateKit::Box("variantBar", panel->transform(), {0.5f, 0}, {0, 232}, {1120, 600});
    // Stretched anchors make the width relative: 40 more than the parent, 20 past each side, in
    // place of the 1120 given above. Size and position depend on the anchors, so both are set
    // again after them. Vertically the bar spans 232 - 300 = -68 to 532, which puts its lower
    // corners below the screen.
    bar->rectTransform()->SetAnchors({0, 0}, {1, 0});  // edge to edge on any window
    bar->rectTransform()->SetSizeDelta({40, 600});
    bar->rectTransform()->SetAnchoredPosition({0, 232});
    TemplateKit::TintedPicture(bar, "Sprites/Popup/Panel", Color::white(), 64);
    Text* title = TemplateKit::Label(TemplateKit::Box("titleText", bar->transform(), {0.5f, 1}, {0, -42}, {700, 66}),
                                 Util::GetText_Localized("popup_selectMeta_title"), 50, Theme::Ink);

    auto* popup = root->AddComponent<BuildMetaPopup>();
    popup->variantBar = bar->rectTransform();
    popup->layer = layer;
    (void)title;
    // The buttons stand at x = -330, 0 and 330, with 90 units between them. The same index is used
    // for button, thumbnail and check mark, so the three arrays have to stay in step.
    for (int i = 0; i < 3; ++i) {
        GameObject* btnGo = TemplateKit::Box(fmt::format("metaSelectBtn{}", i), panel->transform(), {0.5f, 0},
                                         {-330.0f + 330.0f * static_cast<float>(i), 290}, {240, 240});
        Image* frame = TemplateKit::TintedPicture(btnGo, "Sprites/BuildMeta/VariantFrame", Color::white(), 0, true);
        auto* btn = btnGo->AddComponent<Button>();
        btn->targetGraphic = frame;
        popup->metaSelectBtns[static_cast<size_t>(i)] = btn;
        Image* thumb = TemplateKit::TintedPicture(TemplateKit::Box("metaImg", btnGo->transform(), {0.5f, 0.5f}, {0, 0}, {180, 180}), "");
        thumb->preserveAspect = true;
        popup->metaSelectImgs[static_cast<size_t>(i)] = thumb;
        GameObject* mark = TemplateKit::Box("checkMarkImg", btnGo->transform(), {1, 1}, {-20, -20}, {76, 76});
        popup->checkMarkImgs[static_cast<size_t>(i)] = TemplateKit::TintedPicture(mark, "Sprites/BuildMeta/CheckMark");
        // No variant is marked until one is chosen.
        mark->SetActive(false);
    }
    Text* buildLabel = nullptr;
    popup->buildBtn = PopupLook::AddButton(panel->transform(), "buildBtn", PopupLook::ButtonColor::Green, {0, 0}, {420, 140},
                                           &buildLabel, "buildText");
    // AddButton anchors to the parent's centre, so the button is moved to the bottom edge here. It
    // spans 25 to 165 and stays just under the variant buttons, which begin at 290 - 120 = 170.
    popup->buildBtn->rectTransform()->SetAnchoredRect({0.5f, 0}, {0, 95}, {420, 140});
    buildLabel->SetText(Util::GetText_Localized("public_word_build"));
    // Grey until a variant is chosen: grey is what cannot be pressed yet.
    popup->buildText = buildLabel;
    // Keeps the green sprite and outline colour as the pressable look. This has to be read before
    // anything swaps the button's sprite.
    if (auto* img = popup->buildBtn->GetComponent<Image>()) popup->buildBtnOnLook = {img->sprite, Theme::GreenDark};
    SpriteRef grey = Sprite::Load(Theme::LobbyButtonGreySprite);
    // The same border as PopupLook's coloured buttons, so the corners do not change shape when the
    // looks are swapped.
    if (grey) grey->border = {56, 40, 56, 40};
    popup->buildBtnOffLook = {grey, Theme::GreyDark};
    // A white tint leaves the grey sprite's own colours alone, so the disabled button is not
    // darkened a second time.
    popup->buildBtn->tints.disabled = Color::white();

    // Sits on the bar's upper right corner: it spans 445 to 555 in height, across the bar's top
    // edge at 532.
    GameObject* exit = TemplateKit::Box("exitBtn", panel->transform(), {0.5f, 0}, {440, 500}, {110, 110});
    Image* exitImg = TemplateKit::TintedPicture(exit, "Sprites/Popup/CloseButton", Color::white(), 0, true);
    auto* exitBtn = exit->AddComponent<Button>();
    exitBtn->targetGraphic = exitImg;
    popup->SetExitButton(exitBtn);
    return root;
}
