#include "templates/popups/LevelClearTemplate.h"
#include "templates/TopBarTemplate.h"

#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "core/World.h"
#include "levelend/LevelClearPopup.h"
#include "render/Sprite.h"
#include "support/Util.h"
#include "templates/RewardPopupTemplate.h"
#include "templates/TemplateKit.h"
#include "templates/popups/PopupLook.h"
#include "templates/popups/PopupTemplates.h"
#include "ui/Button.h"
#include "ui/HorizontalLayoutGroup.h"
#include "ui/Image.h"
#include "ui/Text.h"

using namespace tn;

namespace {

constexpr Vector2 kClearPanel{940, 1320};

// The level's own top bar in its place, so the level's flights land on the same pills at the same line.
Transform* ClearTopBar(Transform* root) {
    GameObject* go = GameObject::CreateUI("counterBar", root);
    RectTransform* rt = go->rectTransform();
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, Theme::LevelTopBarHeight});
    rt->SetAnchoredPosition({0, 0});
    auto* img = go->AddComponent<Image>();
    img->sprite = Sprite::Load(Theme::LevelTopBarSprite);
    if (img->sprite) img->sprite->border = {64, 64, 64, 40};  // the rounded lower edge
    img->type = ImageType::Sliced;
    return go->transform();
}

} // namespace

GameObject* LevelClearTemplate::Build(const std::string& name, int layer, Transform* parent) {
    BuildScope scope;  // fields first, then the creation steps
    // The way out is one of the two buttons, never a plain close. The screen fades in as a whole;
    // its parts grow in one after another.
    auto [f, popup] = PopupLook::Setup<LevelClearPopup>(name, layer, parent, kClearPanel,
                                                        {.closeButton = false, .panelGrowsIn = false});
    f.title->gameObject()->name = "topText";
    Transform* root = f.root->transform();
    Transform* panel = f.container;

    popup->topText = f.title;

    // The counters that the level's coin and life flights land on: the top bar's own pills, on a bar
    // that takes the level bar's place.
    // (The pills stay children of the screen itself, so their driver paths stay "LevelClear/coinCounter/...".)
    // The bar sits over the dim and under the panel, whose ribbon may hang over its lower edge.
    ClearTopBar(root)->SetSiblingIndex(1);
    const Vector2 pill{360, Theme::TopBarPillHeight};
    TopBarTemplate::Counter coin = TopBarTemplate::BuildCounter("coinCounter", root, {0.5f, 1}, {-250, Theme::TopBarRowY},
                                                                pill, Theme::CoinSprite, "coinImgTrm", "coinText");
    TopBarTemplate::Counter life = TopBarTemplate::BuildCounter("lifeCounter", root, {0.5f, 1}, {250, Theme::TopBarRowY},
                                                                pill, Theme::HeartSprite, "lifeImgTrm", "lifeText");
    popup->coinText = coin.text;
    popup->lifeText = life.text;
    popup->coinImgTrm = coin.icon;
    popup->lifeImgTrm = life.icon;

    // The reward row on its lighter tray; the piggy coins start from its middle.
    TemplateKit::TintedPicture(TemplateKit::Box("RewardTray", panel, {0.5f, 0.5f}, {0, 330}, {820, 400}), "Sprites/UI/Panel", Theme::PopupTray, 32);
    GameObject* row = TemplateKit::Box("rewardContent", panel, {0.5f, 0.5f}, {0, 330}, {820, 380});
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 16;
    layout->childAlignment = Alignment::MiddleCenter;
    popup->rewardContent = row->transform();
    popup->rewardUIPrefab = RewardPopupTemplate::ITEM_PATH;
    popup->coinParent = TemplateKit::Box("coinParent", panel, {0.5f, 0.5f}, {0, 330}, {10, 10})->transform();

    // Watch an ad to double the coins: the film icon and "x2".
    Text* twiceLabel = nullptr;
    Button* twice = PopupLook::AddButton(panel, "doubleCoinBtn", PopupLook::ButtonColor::Blue, {0, -250}, {560, 140},
                                         &twiceLabel, "doubleText");
    twiceLabel->SetText(Util::GetText_Localized("popup_levelClear_double"));
    twiceLabel->rectTransform()->Stretch(150, 22, 40, 12);
    TemplateKit::TintedPicture(TemplateKit::Box("film", twice->transform(), {0.5f, 0.5f}, {-150, 6}, {96, 96}), "Sprites/Reward/AdFilm");
    popup->doubleCoinBtn = twice;

    // Home on the left, the next level (the primary button) on the right.
    const float buttonsY = PopupLook::BottomButtonPosition(kClearPanel).y;
    Text* homeLabel = nullptr;
    Button* home = PopupLook::AddButton(panel, "homeBtn", PopupLook::ButtonColor::Red, {-255, buttonsY},
                                        {310, Theme::ButtonHeight}, &homeLabel, "homeText");
    homeLabel->SetText(Util::GetText_Localized("popup_levelClear_home"));
    popup->homeBtn = home;
    GameObject* mark = TemplateKit::Box("buildableMark", home->transform(), {1, 1}, {-14, -10}, {86, 86});
    TemplateKit::TintedPicture(mark, "Sprites/LevelClear/BuildableMark");
    popup->buildableMark = mark->transform();

    Text* nextLabel = nullptr;
    Button* next = PopupLook::AddButton(panel, "continueBtn", PopupLook::ButtonColor::Green, {155, buttonsY},
                                        {470, Theme::ButtonHeight}, &nextLabel, "continueText");
    nextLabel->SetText(Util::GetText_Localized("popup_levelClear_continue"));
    popup->continueBtn = next;

    // The piggy bank panel: the pig with its coin slot and what it holds.
    GameObject* piggy = TemplateKit::Box("piggyBankPanel", panel, {0.5f, 0.5f}, {0, 20}, {820, 210});
    TemplateKit::TintedPicture(piggy, "Sprites/LevelClear/ProgressBox", Color::white(), 40);
    GameObject* pig = TemplateKit::Box("piggyBankIcon", piggy->transform(), {0.5f, 0.5f}, {-240, 4}, {240, 216});
    Image* pigImg = TemplateKit::TintedPicture(pig, "Sprites/LevelClear/PiggyBank");
    pigImg->preserveAspect = true;
    popup->piggyBankIcon = pig->transform();
    popup->piggyBankCoinTargetPoint =
        TemplateKit::Box("piggyBankCoinTargetPoint", pig->transform(), {0.5f, 0.5f}, {-5, 52}, {10, 10})->transform();
    TemplateKit::Label(TemplateKit::Box("piggyBankCaption", piggy->transform(), {0.5f, 0.5f}, {110, 48}, {460, 70}),
               Util::GetText_Localized("popup_levelClear_piggy"), 46, Theme::Ink, Alignment::MiddleCenter);
    Image* piggyCoin = TemplateKit::TintedPicture(TemplateKit::Box("piggyBankCoin", piggy->transform(), {0.5f, 0.5f}, {10, -36}, {72, 72}),
                                    Theme::CoinSprite);
    piggyCoin->preserveAspect = true;
    popup->piggyBankAmountText = TemplateKit::Label(TemplateKit::Box("piggyBankAmountText", piggy->transform(), {0.5f, 0.5f},
                                                     {170, -36}, {240, 80}),
                                            "0", 58, Theme::Ink, Alignment::MiddleLeft);
    popup->piggyBankPanel = piggy->transform();

    // The progress towards the chest; last in the panel so the chest draws over the buttons when
    // it grows in the middle of the screen.
    GameObject* box = TemplateKit::Box("progressBox", panel, {0.5f, 0.5f}, {0, 20}, {820, 210});
    TemplateKit::TintedPicture(box, "Sprites/LevelClear/ProgressBox", Color::white(), 40);
    popup->progressText = TemplateKit::Label(TemplateKit::Box("progressText", box->transform(), {0.5f, 0.5f}, {-80, 46}, {520, 76}),
                                     "0 / 10", 54, Theme::Ink, Alignment::MiddleCenter);
    GameObject* track = TemplateKit::Box("progressTrack", box->transform(), {0.5f, 0.5f}, {-80, -34}, {560, 60});
    TemplateKit::TintedPicture(track, "Sprites/LevelClear/ProgressBar", Color::white(), 28);
    GameObject* fill = GameObject::CreateUI("progressBar", track->transform());
    fill->rectTransform()->Stretch(8, 9, 8, 9);
    Image* bar = TemplateKit::TintedPicture(fill, "Sprites/LevelClear/ProgressFill");
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillOrigin = 0;
    bar->SetFillAmount(0);
    popup->progressBar = bar;
    GameObject* chest = TemplateKit::Box("chest", box->transform(), {0.5f, 0.5f}, {300, 4}, {190, 171});
    Image* chestImg = TemplateKit::TintedPicture(chest, "Sprites/LevelClear/Chest");
    chestImg->preserveAspect = true;
    popup->chest = chest->transform();
    popup->progressBox = box->transform();
    return f.root;
}
