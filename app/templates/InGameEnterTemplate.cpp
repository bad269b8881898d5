#include "templates/InGameEnterTemplate.h"

#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "core/Transform.h"
#include "lobby/InGameEnterUI.h"
#include "render/Sprite.h"
#include "support/Util.h"
#include "templates/TemplateKit.h"
#include "templates/Theme.h"
#include "templates/popups/PopupLook.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"

#include <string>

using namespace tn;

namespace {


// Anchors in the page: the bottom centre, the upper corners and the lower right corner.
constexpr Vector2 kEntryBottom{0.5f, 0.0f};
constexpr Vector2 kEntryUpperLeft{0.0f, 1.0f};
constexpr Vector2 kEntryUpperRight{1.0f, 1.0f};
constexpr Vector2 kEntryLowerRight{1.0f, 0.0f};

constexpr Vector2 kEntryOfferSize{170, 170};
// The band above the bottom bar: play in the middle, the build group in the slot on its right.
constexpr Vector2 kEntryPlaySize{560, 200};
constexpr float kEntryPlayY = 380;        // the play button's centre, from the bottom edge
constexpr float kEntryBuildSlot = 250;    // width of the slot right of the play button
constexpr float kEntryOfferX = 120;       // from the left edge
constexpr float kEntryOfferTop = -330;    // the first offer, from the top edge
// With 170 high discs a step of 215 leaves 45 units between them. The caption reaches 92 + 26 =
// 118 below a disc's centre and the next disc begins at 215 - 85 = 130, so 12 units stay free.
constexpr float kEntryOfferStep = -215;   // down to the next

std::string EntrySprite(const char* name) { return std::string(InGameEnterTemplate::SPRITES) + name; }

// The entry's pictures take touches unless told otherwise: a button's picture is its target.
Image* EntryImage(GameObject* go, const std::string& sprite, SpriteBorder border = {}) {
    Image* img = TemplateKit::Picture(go, sprite, border);
    img->raycastTarget = true;
    return img;
}

// The label is centred on its parent plus `pos`, and it never takes touches, so it may lie over a
// button.
Text* EntryLabel(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, float fontSize, Color outline) {
    GameObject* go = TemplateKit::Box(name, parent, {0.5f, 0.5f}, pos, size);
    auto* text = go->AddComponent<Text>();
    PopupLook::StyleOnColor(text, fontSize, outline);
    text->raycastTarget = false;
    return text;
}

// A round offer: the wood-rimmed disc takes the touch, the icon sits on it, the caption below.
Button* EntryOffer(Transform* page, const std::string& name, const char* icon, const std::string& captionKey, int row) {
    GameObject* go = TemplateKit::Box(name, page, kEntryUpperLeft, {kEntryOfferX, kEntryOfferTop + kEntryOfferStep * row},
                              kEntryOfferSize);
    Image* disc = EntryImage(go, EntrySprite("OfferDisc"));
    auto* button = go->AddComponent<Button>();
    button->targetGraphic = disc;
    GameObject* iconGo = TemplateKit::Box("Icon", go->transform(), {0.5f, 0.5f}, {0, 8}, {118, 118});
    EntryImage(iconGo, EntrySprite(icon))->raycastTarget = false;
    Text* caption = EntryLabel("Caption", go->transform(), {0, -92}, {210, 52}, 34, Theme::WoodDark);
    caption->SetText(Util::GetText_Localized(captionKey));
    return button;
}

} // namespace

InGameEnterUI* InGameEnterTemplate::Build(Transform* page) {
    GameObject* root = GameObject::CreateUI("InGameEnterUI", page);
    root->rectTransform()->Stretch();
    auto* ui = root->AddComponent<InGameEnterUI>();
    Transform* r = root->transform();

    // --- Play: the primary button at the bottom centre, the level sign over its top edge; both in
    // the band between the bottom bar and the room's floor, clear of the pieces ---
    GameObject* playGo = TemplateKit::Box("playBtn", r, kEntryBottom, {0, kEntryPlayY}, kEntryPlaySize);
    Image* playImg = EntryImage(playGo, EntrySprite("PlayButton"), {70, 56, 70, 56});
    ui->playBtn = playGo->AddComponent<Button>();
    ui->playBtn->targetGraphic = playImg;
    Text* playWord = EntryLabel("playText", playGo->transform(), {0, -4}, {kEntryPlaySize.x - 80, 140}, 104, Theme::GreenDark);
    playWord->SetText(Util::GetText_Localized("lobby_entry_play"));
    GameObject* sign = TemplateKit::Box("LevelLabel", playGo->transform(), {0.5f, 1.0f}, {0, 4}, {360, 100});
    EntryImage(sign, EntrySprite("LevelLabel"), {44, 30, 44, 30})->raycastTarget = false;
    ui->levelText = EntryLabel("levelText", sign->transform(), {0, 4}, {310, 78}, 54, Theme::WoodDark);

    // --- Build: beside the play button on the right, the room's name above it and its progress
    // below; the group hides once every room is done ---
    GameObject* group = TemplateKit::Box("BuildGroup", r, kEntryLowerRight, {-kEntryBuildSlot / 2 - 14, kEntryPlayY + 10},
                                         {kEntryBuildSlot, 320});
    Transform* g = group->transform();
    ui->roomNameText = EntryLabel("roomNameText", g, {0, 128}, {kEntryBuildSlot, 44}, 32, Theme::WoodDark);
    GameObject* buildGo = TemplateKit::Box("selectMetaBtn", g, {0.5f, 0.5f}, {0, 15}, {180, 180});
    Image* buildImg = EntryImage(buildGo, EntrySprite("BuildButton"));
    ui->selectMetaBtn = buildGo->AddComponent<Button>();
    ui->selectMetaBtn->targetGraphic = buildImg;
    GameObject* mark = TemplateKit::Box("showBuildableNewMetaMark", buildGo->transform(), {1.0f, 1.0f}, {-20, -22}, {64, 64});
    EntryImage(mark, EntrySprite("NewMark"))->raycastTarget = false;
    ui->showBuildableNewMetaMark = mark->transform();

    GameObject* sliderGo = TemplateKit::Box("slider", g, {0.5f, 0.5f}, {0, -108}, {kEntryBuildSlot - 20, 58});
    Image* track = EntryImage(sliderGo, EntrySprite("ProgressTrack"), {26, 26, 26, 26});
    track->raycastTarget = false;
    auto* bar = sliderGo->AddComponent<Slider>();
    bar->interactable = false;  // shows progress, takes no drags
    GameObject* fillArea = GameObject::CreateUI("FillArea", sliderGo->transform());
    fillArea->rectTransform()->Stretch(7, 7, 7, 7);
    GameObject* fill = GameObject::CreateUI("Fill", fillArea->transform());
    fill->rectTransform()->Stretch();
    EntryImage(fill, EntrySprite("ProgressFill"), {20, 20, 20, 20})->raycastTarget = false;
    bar->fillRect = fill->rectTransform();
    ui->slider = bar;
    ui->buildUpProgressText = EntryLabel("buildUpProgressText", sliderGo->transform(), {0, 2}, {kEntryBuildSlot - 50, 52}, 34,
                                         Theme::WoodDark);

    // --- Offers down the left edge ---
    ui->starterPackBtn = EntryOffer(r, "starterPackBtn", "StarterPack", "lobby_entry_starterPack", 0);
    ui->noAdsBtn = EntryOffer(r, "noAdsBtn", "NoAds", "lobby_entry_noAds", 1);
    ui->rouletteBtn = EntryOffer(r, "rouletteBtn", "Roulette", "lobby_entry_roulette", 2);
    ui->endlessGiftBtn = EntryOffer(r, "endlessGiftBtn", "EndlessGift", "lobby_entry_endlessGift", 3);
    // The promoted game's icon goes on the inner picture, inside its gold frame.
    GameObject* promoGo =
        TemplateKit::Box("crossPromotionBtn", r, kEntryUpperLeft, {kEntryOfferX, kEntryOfferTop + kEntryOfferStep * 4}, kEntryOfferSize);
    EntryImage(promoGo, EntrySprite("CrossPromotionFrame"));
    GameObject* promoIcon = TemplateKit::Box("Icon", promoGo->transform(), {0.5f, 0.5f}, {0, 5}, {124, 124});
    Image* promoImg = promoIcon->AddComponent<Image>();
    promoImg->preserveAspect = true;
    ui->crossPromotionBtn = promoGo->AddComponent<Button>();
    ui->crossPromotionBtn->targetGraphic = promoImg;
    EntryLabel("Caption", promoGo->transform(), {0, -92}, {230, 52}, 34, Theme::WoodDark)
        ->SetText(Util::GetText_Localized("lobby_entry_crossPromotion"));

    // --- The piggy bank at the upper right ---
    GameObject* piggy = TemplateKit::Box("piggyBankUI", r, kEntryUpperRight, {-130, -340}, {220, 230});
    ui->piggyBankUI = piggy->transform();
    GameObject* piggyGo = TemplateKit::Box("piggyBankBtn", piggy->transform(), {0.5f, 0.5f}, {0, 30}, {190, 170});
    Image* piggyImg = EntryImage(piggyGo, "Sprites/LevelClear/PiggyBank");
    ui->piggyBankBtn = piggyGo->AddComponent<Button>();
    ui->piggyBankBtn->targetGraphic = piggyImg;
    GameObject* plate = TemplateKit::Box("PiggyPlate", piggy->transform(), {0.5f, 0.5f}, {0, -78}, {200, 74});
    EntryImage(plate, EntrySprite("PiggyPlate"), {30, 30, 30, 30})->raycastTarget = false;
    GameObject* coinsGo = TemplateKit::Box("stackedCoinText", plate->transform(), {0.5f, 0.5f}, {0, 2}, {180, 60});
    auto* coins = coinsGo->AddComponent<Text>();
    coins->SetDisplayFace(true);
    coins->SetFontSize(42);
    coins->SetColor(Theme::Ink);  // dark on cream, no outline
    coins->SetAlignment(Alignment::MiddleCenter);
    coins->SetShrinkToFit(26);
    coins->raycastTarget = false;
    ui->stackedCoinText = coins;

    // --- The coin ad below it, with its bubble telling the amount or the wait ---
    GameObject* bubble = TemplateKit::Box("speechImg", r, kEntryUpperRight, {-130, -560}, {210, 116});
    ui->speechImg = EntryImage(bubble, EntrySprite("SpeechBubble"));
    ui->speechImg->raycastTarget = false;
    GameObject* coinIcon = TemplateKit::Box("Coin", bubble->transform(), {0.5f, 0.5f}, {-52, 12}, {54, 54});
    EntryImage(coinIcon, Theme::CoinSprite)->raycastTarget = false;
    GameObject* timerGo = TemplateKit::Box("coinRewardAdTimerText", bubble->transform(), {0.5f, 0.5f}, {26, 12}, {120, 60});
    auto* timer = timerGo->AddComponent<Text>();
    timer->SetDisplayFace(true);
    timer->SetFontSize(44);
    timer->SetColor(Theme::Ink);
    timer->SetAlignment(Alignment::MiddleCenter);
    timer->SetShrinkToFit(26);
    timer->raycastTarget = false;
    ui->coinRewardAdTimerText = timer;
    GameObject* adGo = TemplateKit::Box("coinRewardAdsBtn", r, kEntryUpperRight, {-130, -710}, kEntryOfferSize);
    Image* adImg = EntryImage(adGo, EntrySprite("CoinAd"));
    ui->coinRewardAdsBtn = adGo->AddComponent<Button>();
    ui->coinRewardAdsBtn->targetGraphic = adImg;
    EntryLabel("Caption", adGo->transform(), {0, -92}, {210, 52}, 34, Theme::BlueDark)
        ->SetText(Util::GetText_Localized("lobby_entry_coinAd"));
    return ui;
}
