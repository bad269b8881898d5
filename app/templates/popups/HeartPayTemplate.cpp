/*
 * Builds the life refill popup as a fixed tree in which alternatives lie on top of each other: two
 * offers on one spot and three refill buttons on another. Build creates the parts from top to
 * bottom, then hands the ones that change at run time to HeartPayPopup, which picks the offer and
 * the button to show. Labels go through HeartPayLabel for their common look, and most of the fixed
 * wordings through HeartPayLocalized, which sets the text from a callback.
 */
#include "templates/popups/HeartPayTemplate.h"

#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "core/World.h"
#include "render/Sprite.h"
#include "support/Util.h"
#include "templates/TemplateKit.h"
#include "templates/TopBarTemplate.h"
#include "templates/popups/PopupLook.h"
#include "templates/popups/PopupTemplates.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "uiframework/HeartPayPopup.h"

#include <fmt/format.h>

using namespace tn;

namespace {

constexpr Vector2 kHeartPayPanel{900, 1040};
constexpr float kHeartPayLivesY = 330;
constexpr float kHeartPayHeart = 120;
constexpr float kHeartPayOfferY = 70;
constexpr Vector2 kHeartPayOffer{640, 260};
constexpr float kHeartPayLineY = -175;
constexpr Vector2 kHeartPayButton{640, 150};

// The common label look: centred ink text that may shrink to PopupShrinkShare of its size before
// it no longer fits, and that lets touches through to whatever lies under it. Callers that want
// another colour set it afterwards.
Text* HeartPayLabel(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, float fontSize) {
    GameObject* go = TemplateKit::CenteredBox(name, parent, pos, size);
    auto* text = go->AddComponent<Text>();
    text->SetFontSize(fontSize);
    text->SetColor(Theme::Ink);
    text->SetDisplayFace(true);
    text->SetAlignment(Alignment::MiddleCenter);
    text->SetShrinkToFit(fontSize * Theme::PopupShrinkShare);
    text->raycastTarget = false;
    return text;
}

// The callback keeps a Ref instead of the raw pointer and checks it at each call, so a text that
// arrives after the label is gone is dropped. The suffix is copied into the callback and added
// again whenever the text is set.
void HeartPayLocalized(Text* text, const std::string& key, const std::string& suffix = "") {
    Ref<Text> label = text;
    Util::SetText_Localized(key, [label, suffix](const std::string& value) {
        if (Text* t = label.Get()) t->SetText(value + suffix);
    });
}

// The offer art lies in the top bar's folder: "FillLifeOffer" gives
// "Sprites/TopBar/FillLifeOffer".
std::string HeartPaySprite(const char* name) { return std::string(TopBarTemplate::SPRITES) + name; }

} // namespace

GameObject* HeartPayTemplate::Build(const std::string& name, int layer, Transform* parent) {
    // Has to live until the return, so that the popup's creation step finds the fields assigned at
    // the end of this function.
    BuildScope scope;
    auto [f, popup] = PopupLook::Setup<HeartPayPopup>(name, layer, parent, kHeartPayPanel);
    Transform* panel = f.container;

    // The lives as they stand: the heart with the count, the countdown beside it.
    const float heartX = -110;
    TemplateKit::Picture(TemplateKit::CenteredBox("heart", panel, {heartX, kHeartPayLivesY}, {kHeartPayHeart, kHeartPayHeart}),
                    Theme::HeartSprite);
    Text* count = HeartPayLabel("heartCountText", panel, {heartX, kHeartPayLivesY + 5}, {84, 66}, 52);
    PopupLook::StyleOnColor(count, 52, Theme::HeartRedDark);
    // Both labels right of the heart start at 90 - 130 = -40, ten units past the heart's right
    // edge at -110 + 60 = -50.
    Text* next = HeartPayLabel("nextLifeText", panel, {90, kHeartPayLivesY + 28}, {260, 50}, 34);
    HeartPayLocalized(next, "popup_heartPay_next");
    Text* clock = HeartPayLabel("heartCoolTimeText", panel, {90, kHeartPayLivesY - 24}, {260, 64}, 54);

    // The two offers on one spot.
    GameObject* fill = TemplateKit::CenteredBox("fillLifeUI", panel, {0, kHeartPayOfferY}, kHeartPayOffer);
    TemplateKit::Picture(fill, HeartPaySprite("FillLifeOffer"));
    // The tag sits inside the offer's lower edge: its centre is at -130 + 36 = -94 and its bottom
    // at -122, eight units above the edge.
    Text* fillTag = HeartPayLabel("fillLifeTag", fill->transform(), {0, -kHeartPayOffer.y / 2 + 36}, {420, 56}, 40);
    PopupLook::StyleOnColor(fillTag, 40, Theme::HeartRedDark);
    HeartPayLocalized(fillTag, "popup_heartPay_allLives");

    GameObject* infinite = TemplateKit::CenteredBox("infiniteLifeUI", panel, {0, kHeartPayOfferY}, kHeartPayOffer);
    TemplateKit::Picture(infinite, HeartPaySprite("InfiniteOffer"));
    Text* unlimited = HeartPayLabel("infiniteLifeTag", infinite->transform(), {0, -kHeartPayOffer.y / 2 + 36}, {420, 56}, 40);
    PopupLook::StyleOnColor(unlimited, 40, Theme::WoodDark);
    // Set after StyleOnColor so that gold is the colour that stays; the same order holds for the
    // hours below.
    unlimited->SetColor(Theme::Gold);
    HeartPayLocalized(unlimited, "popup_heartPay_unlimited");
    Text* hours = HeartPayLabel("infiniteLifeTimeText", infinite->transform(), {-175, 6}, {170, 80}, 60);
    PopupLook::StyleOnColor(hours, 60, Theme::WoodDark);
    hours->SetColor(Theme::Gold);
    // The refill offer is the one that shows until the popup decides; with both active, this later
    // one would cover it.
    infinite->SetActive(false);

    Text* line = PopupLook::AddBody(panel, "descText", {0, kHeartPayLineY}, {kHeartPayPanel.x - 160, 120});
    line->SetText(Util::GetText_Localized(PopupTemplates::LineKey(name)));

    // The three refills share the bottom spot; the popup shows one at each opening.
    const Vector2 at = PopupLook::BottomButtonPosition(kHeartPayPanel);
    Text* freeLabel = nullptr;
    // All three buttons are left active here. If the popup left more than one on, the one created
    // last would lie on top and take the tap.
    Button* freeBtn = PopupLook::AddButton(panel, "freeFillLifeBtn", PopupLook::ButtonColor::Green, at, kHeartPayButton,
                                           &freeLabel, "freeFillLifeText");
    HeartPayLocalized(freeLabel, "popup_heartPay_free");

    Text* coinLabel = nullptr;
    Button* coinBtn = PopupLook::AddButton(panel, "fillLifeBtn", PopupLook::ButtonColor::Green, at, kHeartPayButton,
                                           &coinLabel, "fillLifeText");
    // The price comes from the popup's own constant, so the label follows when that cost changes.
    HeartPayLocalized(coinLabel, "popup_heartPay_refill",
                      "   " + PopupLook::PriceText(HeartPayPopup::kFillLifeCoins, Theme::ButtonTextSize));
    // What is missing, between the line and the button: pressing still leads on, to the shop.
    Text* shortfall = HeartPayLabel("shortfallText", panel, {0, at.y + kHeartPayButton.y / 2 + 40}, {kHeartPayButton.x, 56}, 40);
    shortfall->SetColor(Theme::PopupShortfall);
    shortfall->gameObject()->SetActive(false);

    Text* adLabel = nullptr;
    Button* adBtn = PopupLook::AddButton(panel, "fillLife_AdsBtn", PopupLook::ButtonColor::Blue, at, kHeartPayButton,
                                         &adLabel, "fillLife_AdsText");
    // Room for the film on the left: the film ends at -230 + 48 = -182 and the label starts at
    // -320 + 150 = -170.
    adLabel->rectTransform()->Stretch(150, 22, 40, 12);
    HeartPayLocalized(adLabel, "popup_heartPay_refill");
    TemplateKit::Picture(TemplateKit::CenteredBox("film", adBtn->transform(), {-230, 6}, {96, 96}), "Sprites/Reward/AdFilm");

    // The hand points at the button from its lower right; its tip at the object's origin.
    GameObject* finger = TemplateKit::CenteredBox("fingerObj", panel, {at.x + kHeartPayButton.x / 2 - 40, at.y - 10}, {10, 10});
    TemplateKit::Picture(TemplateKit::CenteredBox("Hand", finger->transform(), {4, -100}, {160, 200}), "Sprites/UI/TutorialFinger");

    // The popup can reach only what is assigned here; the tags, the line and the button labels
    // stay as built.
    popup->shortfallText = shortfall;
    popup->freeFillLifeBtn = freeBtn;
    popup->fillLifeBtn = coinBtn;
    popup->fillLife_AdsBtn = adBtn;
    popup->heartCountText = count;
    popup->heartCoolTimeText = clock;
    popup->infiniteLifeTimeText = hours;
    popup->fingerObj = finger;
    popup->fillLifeUI = fill;
    popup->infiniteLifeUI = infinite;
    return f.root;
}
