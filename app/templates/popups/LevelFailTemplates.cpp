/*
 * Builds the object trees of two screens shown after a lost level and the offer tile that one of
 * them holds. The screen builders take the shared frame from PopupLook::Setup, move its panel,
 * hang texts and buttons on it, and hand the finished parts to the popup component at the end. A
 * BuildScope stays open throughout, so the component does not wake before those fields are set.
 * Positions are canvas units from the parent's centre, so a change to a panel's size means
 * checking the offsets of what it holds.
 */
#include "templates/popups/LevelFailTemplates.h"

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "core/World.h"
#include "economy/ShopPackageUI.h"
#include "levelend/LevelFailPopup.h"
#include "levelend/TemptAddMovePopup.h"
#include "render/Sprite.h"
#include "support/Util.h"
#include "templates/TemplateKit.h"
#include "templates/popups/PopupLook.h"
#include "templates/popups/PopupTemplates.h"
#include "ui/Button.h"
#include "ui/IPointerDownHandler.h"
#include "ui/IPointerUpHandler.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "uiframework/RewardUI.h"

using namespace tn;

namespace {

// The fail screen sits low, so the board stays in view above it; the press area covers the board.
constexpr Vector2 kLevelFailPanel{900, 820};
// With the panel 820 high, this puts its edges at -400 + 410 = 10 and -400 - 410 = -810 from the
// screen's centre.
constexpr float kLevelFailPanelY = -400;
constexpr Vector2 kLevelFailButton{700, 150};
constexpr Vector2 kLevelFailGiveUpButton{460, 124};
// Must stay above the panel's top edge at 10: the press area is created after the panel and lies
// in front of it, so an overlap would take the panel's touches. The 110 units between leave room
// for the ribbon.
constexpr float kLevelFailTriggerBottom = 120;  // canvas units above the screen's centre

constexpr Vector2 kLevelFailTemptPanel{900, 1300};
constexpr float kLevelFailTemptPanelY = 20;
constexpr Vector2 kLevelFailTemptCard{660, 500};
// The card spans 170 - 250 = -80 to 170 + 250 = 420, between the body text (from 445 up) and the
// continue button (up to -195).
constexpr float kLevelFailTemptCardY = 170;
constexpr Vector2 kLevelFailTemptButton{700, 150};

// The press area: pressing starts the peek, releasing ends it.
class LevelFailPressArea : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    // Set by the builder once the popup exists. Both handlers look it up at the moment of the
    // touch and do nothing when it is empty.
    Ref<LevelFailPopup> popup;
    void OnPointerDown(PointerEventData&) override {
        if (LevelFailPopup* p = popup.Get()) p->SetIsPressingTrue();
    }
    void OnPointerUp(PointerEventData&) override {
        if (LevelFailPopup* p = popup.Get()) p->SetIsPressingFalse();
    }
};

// Adds a picture that lets touches through to the button or press area under it. A sliced picture
// stretches to its box, while a plain one keeps its proportions.
Image* LevelFailPicture(GameObject* go, const std::string& sprite, bool sliced = false, float border = 0) {
    auto* img = go->AddComponent<Image>();
    img->sprite = Sprite::Load(sprite);
    // The border is written on the loaded sprite, not on the image, so whatever else uses that
    // sprite object gets it too. When the sprite does not load, the image keeps its default type.
    if (sliced && img->sprite) {
        img->sprite->border = {border, border, border, border};
        img->type = ImageType::Sliced;
    }
    img->preserveAspect = !sliced;
    img->raycastTarget = false;
    return img;
}

Text* LevelFailLabel(GameObject* go, float size, Color color) {
    auto* text = go->AddComponent<Text>();
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetAlignment(Alignment::MiddleCenter);
    text->SetDisplayFace(true);
    text->raycastTarget = false;
    return text;
}

// Sets the text through a callback that holds a Ref instead of the raw pointer, so a label that is
// gone by the time the callback runs is skipped.
void LevelFailLocalized(Text* text, const std::string& key) {
    Ref<Text> label = text;
    Util::SetText_Localized(key, [label](const std::string& value) {
        if (Text* t = label.Get()) t->SetText(value);
    });
}

// Replaces the lift that PopupLook::Build gave the panel, so it has to run after Setup. A
// transform that is not a RectTransform is left where it is.
void LevelFailPlace(Transform* panel, float y) {
    if (auto* rt = dynamic_cast<RectTransform*>(panel)) rt->SetAnchoredPosition({0, y});
}

} // namespace

// Creates the panel's contents first, then the press area as a second child of the root, and
// connects both to the popup last.
GameObject* LevelFailTemplates::BuildLevelFail(const std::string& name, int layer, Transform* parent) {
    BuildScope scope;
    // No way out but the three offers: closing would leave a lost level on screen. The screen fades
    // as a whole, so its peek can fade it away.
    auto [f, popup] = PopupLook::Setup<LevelFailPopup>(name, layer, parent, kLevelFailPanel,
                                                       {.closeButton = false, .panelGrowsIn = false});
    LevelFailPlace(f.container, kLevelFailPanelY);
    Transform* panel = f.container;

    // AddBody gives the plain body style, so the larger size and display face have to follow it.
    // The box reaches 270 + 55 = 325, which leaves 85 units under the panel's top edge at 410 for
    // the ribbon.
    Text* reason = PopupLook::AddBody(panel, "failDescText", {0, 270}, {760, 110});
    reason->SetFontSize(56);
    reason->SetDisplayFace(true);
    LevelFailLocalized(reason, "popup_fail_script_1");  // until Set names the reason

    Text* coinLabel = nullptr;
    // The three buttons are centred 180 apart, at 110, -70 and -250. The first two are 150 high,
    // so 30 units stay between them. The lower third one ends at -250 - 62 = -312, 98 above the
    // panel's edge.
    Button* coin = PopupLook::AddButton(panel, "continueBtn", PopupLook::ButtonColor::Green, {0, 110}, kLevelFailButton,
                                        &coinLabel, "continueText");
    Ref<Text> coinRef = coinLabel;
    const std::string price = "     " + PopupLook::PriceText(TemptAddMovePopup::kContinueCoins, Theme::ButtonTextSize);
    // The price is captured by value, as the callback can outlive this function. It is appended to
    // whatever the localization delivers, so a translation must not contain the price itself.
    Util::SetText_Localized("public_word_continue", [coinRef, price](const std::string& text) {
        if (Text* t = coinRef.Get()) t->SetText(text + price);
    });

    Text* adLabel = nullptr;
    Button* ad = PopupLook::AddButton(panel, "adsContinueBtn", PopupLook::ButtonColor::Blue, {0, -70}, kLevelFailButton,
                                      &adLabel, "adsContinueText");
    LevelFailLocalized(adLabel, "public_word_continue");
    // Keeps the label clear of the film icon. The button's left edge is at -350, so an inset of
    // 150 starts the label at -200, and the icon ends at -250 + 48 = -202.
    adLabel->rectTransform()->Stretch(150, 22, 40, 12);
    LevelFailPicture(TemplateKit::CenteredBox("film", ad->transform(), {-250, 6}, {96, 96}), "Sprites/Reward/AdFilm");

    Text* stopLabel = nullptr;
    Button* stop = PopupLook::AddButton(panel, "stopGameBtn", PopupLook::ButtonColor::Red,
                                        {0, -250},
                                        kLevelFailGiveUpButton, &stopLabel, "stopGameText");
    stopLabel->SetFontSize(50);
    LevelFailLocalized(stopLabel, "popup_fail_giveUp");

    // The press area over the board, above the backdrop: holding it fades the screen out.
    GameObject* area = GameObject::CreateUI("trigger", f.root->transform());
    // 960 is half the canvas height of 1920. The area is therefore 960 - 120 = 840 high with its
    // centre at (960 + 120) / 2 = 540, and spans the full canvas width of 1080.
    const float top = 960, bottom = kLevelFailTriggerBottom;
    area->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, (top + bottom) / 2}, {1080, top - bottom});
    auto* hit = area->AddComponent<Image>();
    hit->SetColor(Color::clear());  // touches only
    // The hint on a cream pill, its eye at the pill's left, so it reads on the dimmed board.
    const float hintY = -(top - bottom) / 2 + 70;
    // hintY counts from the area's centre: -420 + 70 = -350, or 190 above the screen's centre. The
    // pill runs from x = -350 to 410. The wider left inset starts its text at -220, just past the
    // eye, which ends at -275 + 50 = -225. Pill, text and eye ignore touches, so a press on them
    // still reaches the area.
    Text* hint = PopupLook::AddHintPill(area->transform(), "peekText", {30, hintY}, {760, Theme::PopupHintPillHeight});
    hint->rectTransform()->Stretch(130, 6, 28, 6);
    LevelFailLocalized(hint, "popup_fail_peek");
    LevelFailPicture(TemplateKit::CenteredBox("peekIcon", area->transform(), {-275, hintY}, {100, 76}),
                     "Sprites/LevelFail/Peek");

    popup->failDescText = reason;
    popup->continueBtn = coin;
    popup->adsContinueBtn = ad;
    popup->stopGameBtn = stop;
    popup->trigger = area;
    area->AddComponent<LevelFailPressArea>()->popup = popup;
    return f.root;
}

// Builds the tile at its fixed place in the given parent and returns its root, which carries the
// ShopPackageUI. The caller fetches the view from there.
GameObject* LevelFailTemplates::BuildLastChancePackage(Transform* parent) {
    BuildScope scope;  // the view binds its pay button when it is created
    GameObject* root = TemplateKit::CenteredBox("lastChancePackageUI", parent, {0, kLevelFailTemptCardY}, kLevelFailTemptCard);
    LevelFailPicture(root, "Sprites/LevelFail/OfferCard", true, 48);
    auto* view = root->AddComponent<ShopPackageUI>();
    view->isAdsProduct = false;
    view->isInActiveWhenFolded = false;

    Text* offer = LevelFailLabel(TemplateKit::CenteredBox("offerText", root->transform(), {0, 195}, {640, 70}), 46, Theme::Ink);
    LevelFailLocalized(offer, "popup_temptAddMove_offer");

    constexpr float kSpacing = 200;
    // The reward views stand at x = -200, 0 and 200. Each is 200 wide, so the row takes 600 of the
    // card's 660. They join the view's list from left to right.
    for (int i = 0; i < 3; ++i) {
        GameObject* item = TemplateKit::CenteredBox("RewardUI", root->transform(), {(static_cast<float>(i) - 1) * kSpacing, 30},
                                        {200, 220});
        auto* reward = item->AddComponent<RewardUI>();
        GameObject* container = TemplateKit::CenteredBox("scaleContainer", item->transform(), {0, 0}, {200, 220});
        // A child of its own, so scaling it leaves the item's place in the row unchanged.
        reward->scaleContainer = container->transform();
        reward->rewardImg = LevelFailPicture(TemplateKit::CenteredBox("rewardImg", container->transform(), {0, 25}, {140, 140}),
                                             "ItemIcons/Coin");
        reward->rewardAmountText =
            LevelFailLabel(TemplateKit::CenteredBox("rewardAmountText", container->transform(), {0, -80}, {200, 64}), 48, Theme::Ink);
        view->rewardUIs.push_back(reward);
    }

    Text* price = nullptr;
    view->payBtn = PopupLook::AddButton(root->transform(), "payBtn", PopupLook::ButtonColor::Green, {0, -170}, {380, 120},
                                        &price, "priceText");
    price->SetFontSize(52);
    view->priceText = price;

    // The "X2" badge of doubled purchases, at the card's upper right.
    GameObject* badge = TemplateKit::CenteredBox("doubleCollectingUI", root->transform(), {250, 200}, {150, 150});
    auto* disc = badge->AddComponent<Image>();
    disc->sprite = Sprite::Load("Sprites/UI/Disc");
    disc->SetColor(Theme::Gold);
    disc->raycastTarget = false;
    Text* badgeText = LevelFailLabel(TemplateKit::CenteredBox("doubleCollectingText", badge->transform(), {0, 0}, {140, 120}), 36,
                                     Theme::White);
    badgeText->SetOutline(Theme::GoldDark, 36 * Theme::OutlineShare);
    view->doubleCollectingUI = badge;
    view->doubleCollectingText = badgeText;
    // The badge stays active but has no size, so it is invisible until something scales it up.
    badge->transform()->SetLocalScale({0, 0, 0});
    return root;
}

// Uses the default options, so the close button stays wired and the panel grows in. The name also
// picks the title and the body line, so it has to be one that PopupTemplates has keys for.
GameObject* LevelFailTemplates::BuildTemptAddMove(const std::string& name, int layer, Transform* parent) {
    BuildScope scope;
    auto [f, popup] = PopupLook::Setup<TemptAddMovePopup>(name, layer, parent, kLevelFailTemptPanel);
    LevelFailPlace(f.container, kLevelFailTemptPanelY);
    Transform* panel = f.container;

    Text* line = PopupLook::AddBody(panel, "descText", {0, 510}, {760, 130});
    line->SetText(Util::GetText_Localized(PopupTemplates::LineKey(name)));

    // Behind the package tile: once the package has been bought, what the continue gives back.
    LevelFailPicture(TemplateKit::CenteredBox("continueHint", panel, {0, kLevelFailTemptCardY - 10}, {560, 300}),
                     "Sprites/LevelFail/TrayHint");
    // Created after the hint and so drawn over it. The card's span of -80 to 420 covers the hint's
    // 10 to 310 completely, which keeps the hint out of sight while the card is shown.
    GameObject* card = BuildLastChancePackage(panel);

    Text* continueLabel = nullptr;
    Button* cont = PopupLook::AddButton(panel, "continueBtn", PopupLook::ButtonColor::Green, {0, -270}, kLevelFailTemptButton,
                                        &continueLabel, "continueText");
    LevelFailLocalized(continueLabel, "public_word_continue");

    Text* retryLabel = nullptr;
    // The height follows from the panel's: -650 + 60 + 75 = -515, which keeps the button 60 above
    // the bottom edge even if the panel's height changes.
    Button* retry = PopupLook::AddButton(panel, "reTryBtn", PopupLook::ButtonColor::Red,
                                         {0, -kLevelFailTemptPanel.y / 2 + 60 + kLevelFailTemptButton.y / 2}, kLevelFailTemptButton, &retryLabel,
                                         "reTryText");
    LevelFailLocalized(retryLabel, "popup_temptAddMove_retry");
    // The right inset is wider to make room for the heart, which moves the label's centre 40 units
    // to the left.
    retryLabel->rectTransform()->Stretch(40, 22, 120, 12);
    LevelFailPicture(TemplateKit::CenteredBox("heart", retry->transform(), {250, 6}, {80, 80}), Theme::HeartSprite);

    // The continue label is filled above with the bare word. The price goes to the popup as a
    // separate suffix, in the same form as on the fail screen's button.
    popup->coinPriceSuffix = "     " + PopupLook::PriceText(TemptAddMovePopup::kContinueCoins, Theme::ButtonTextSize);
    popup->continueBtn = cont;
    popup->reTryBtn = retry;
    popup->lastChancePackageUI = card->GetComponent<ShopPackageUI>();
    return f.root;
}
