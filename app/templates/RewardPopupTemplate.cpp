#include "templates/RewardPopupTemplate.h"

#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "core/World.h"
#include "render/Sprite.h"
#include "resources/Templates.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/HorizontalLayoutGroup.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "uiframework/RewardPopup.h"
#include "uiframework/RewardUI.h"

using namespace tn;

namespace {

constexpr Color kCream = Color::FromRGB(0xFAF1E3);
constexpr Color kTray = Color::FromRGB(0xFFFDF7);
constexpr Color kWood = Color::FromRGB(0x8A5C38);
constexpr Color kWoodDark = Color::FromRGB(0x6F4A2C);
constexpr Color kInk = Color::FromRGB(0x5A3A22);
constexpr Color kGreen = Color::FromRGB(0x5DBB4A);
constexpr Color kGreenDark = Color::FromRGB(0x3E8A32);
constexpr Color kBlue = Color::FromRGB(0x3FA7E0);
constexpr Color kBlueDark = Color::FromRGB(0x2A78A8);

GameObject* Box(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, position, size);
    return go;
}

GameObject* Stretch(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->SetAnchors({0, 0}, {1, 1});
    go->rectTransform()->SetSizeDelta({0, 0});
    go->rectTransform()->SetAnchoredPosition({0, 0});
    return go;
}

Image* Picture(GameObject* go, const std::string& sprite, Color tint = Color::white(), bool sliced = false,
               float border = 0) {
    auto* img = go->AddComponent<Image>();
    img->sprite = Sprite::Load(sprite);
    if (sliced && img->sprite) {
        img->sprite->border = {border, border, border, border};
        img->type = ImageType::Sliced;
    }
    img->SetColor(tint);
    img->raycastTarget = false;
    return img;
}

Text* Label(GameObject* go, const std::string& text, float size, Color color) {
    auto* label = go->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(Alignment::MiddleCenter);
    label->SetBold(true);
    label->raycastTarget = false;
    return label;
}

// White text over a shadow in the button's dark shade, so it reads on colour.
Text* ShadowedLabel(const std::string& name, Transform* parent, const std::string& text, float size, Vector2 position,
                    Vector2 box, Color shadow) {
    Label(Box(name + "Shadow", parent, position + Vector2{0, -5}, box), text, size, shadow);
    return Label(Box(name, parent, position, box), text, size, Color::white());
}

Button* PillButton(const std::string& name, Transform* parent, Vector2 position, Vector2 size, Color fill,
                   Color dark) {
    // The darker base the button sits on, then its face.
    Picture(Box(name + "Base", parent, position + Vector2{0, -10}, size), "Sprites/UI/Button", dark, true, 44);
    GameObject* go = Box(name, parent, position, size);
    Image* face = Picture(go, "Sprites/UI/Button", fill, true, 44);
    face->raycastTarget = true;
    auto* button = go->AddComponent<Button>();
    return button;
}

} // namespace

void RewardPopupTemplate::Register() {
    Templates::Register(RewardPopup::PATH, [](Transform* parent) { return Build(parent); });
    Templates::Register(ITEM_PATH, [](Transform* parent) { return BuildItem(parent); });
}

GameObject* RewardPopupTemplate::BuildItem(Transform* parent) {
    GameObject* root = Box("RewardUI", parent, {0, 0}, {250, 330});
    auto* item = root->AddComponent<RewardUI>();

    GameObject* light = Box("backLight", root->transform(), {0, 30}, {330, 330});
    Picture(light, "Sprites/Reward/BackLight");
    item->backLight = light;

    GameObject* container = Box("scaleContainer", root->transform(), {0, 0}, {250, 330});
    item->scaleContainer = container->transform();
    GameObject* icon = Box("rewardImg", container->transform(), {0, 40}, {200, 200});
    Image* img = Picture(icon, "ItemIcons/Coin");
    img->preserveAspect = true;
    item->rewardImg = img;
    item->rewardAmountText = Label(Box("rewardAmountText", container->transform(), {0, -115}, {250, 80}), "", 64, kInk);

    GameObject* twinkle = Box("twinkleEffect", root->transform(), {70, 110}, {56, 56});
    Picture(twinkle, "Sprites/UI/Spark", Color::FromRGB(0xFFD34D));
    item->twinkleEffect = twinkle;
    return root;
}

GameObject* RewardPopupTemplate::Build(Transform* parent) {
    BuildScope scope;  // fields first, then the creation steps
    GameObject* root = Stretch(RewardPopup::NAME, parent);
    auto* group = root->AddComponent<CanvasGroup>();
    group->SetAlpha(0);
    group->interactable = false;
    group->blocksRaycasts = false;
    // The screen behind dims; the dim takes the touches meant for what lies beneath.
    Image* dim = Stretch("Dim", root->transform())->AddComponent<Image>();
    dim->SetColor(Color(0, 0, 0, 0.5f));

    GameObject* panel = Box("scaleContainer", root->transform(), {0, 40}, {920, 1040});
    Picture(Box("Shadow", panel->transform(), {0, -14}, {920, 1040}), "Sprites/UI/Panel", Color(0, 0, 0, 0.35f), true, 32);
    Picture(Box("Body", panel->transform(), {0, 0}, {920, 1040}), "Sprites/UI/Panel", kCream, true, 32);

    // The title ribbon across the top edge.
    Picture(Box("RibbonBase", panel->transform(), {0, 500}, {660, 150}), "Sprites/UI/Button", kWoodDark, true, 44);
    Picture(Box("Ribbon", panel->transform(), {0, 510}, {660, 140}), "Sprites/UI/Button", kWood, true, 44);
    ShadowedLabel("titleText", panel->transform(), "Rewards", 76, {0, 512}, {620, 120}, kWoodDark);

    // The items on a lighter tray.
    Picture(Box("Tray", panel->transform(), {0, 150}, {820, 420}), "Sprites/UI/Panel", kTray, true, 32);
    GameObject* row = Box("rewardUIContent", panel->transform(), {0, 150}, {820, 400});
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 16;
    layout->childAlignment = Alignment::MiddleCenter;

    // Watch an ad to double: the film icon and "x2".
    Button* twice = PillButton("doubleCoinBtn", panel->transform(), {0, -200}, {520, 130}, kBlue, kBlueDark);
    Picture(Box("film", twice->transform(), {-110, 4}, {96, 96}), "Sprites/Reward/AdFilm");
    ShadowedLabel("doubleText", twice->transform(), "x2", 70, {50, 4}, {200, 110}, kBlueDark);

    // The primary button: claim.
    Button* claim = PillButton("rewardBtn", panel->transform(), {0, -390}, {640, 160}, kGreen, kGreenDark);
    ShadowedLabel("rewardText", claim->transform(), "Claim", 72, {0, 4}, {560, 130}, kGreenDark);

    auto* popup = root->AddComponent<RewardPopup>();
    popup->layer = 10;
    popup->SetScaleContainer(panel->transform());
    popup->rewardBtn = claim;
    popup->doubleCoinBtn = twice;
    popup->rewardUIContent = row->transform();
    popup->rewardUIPrefab = ITEM_PATH;
    return root;
}
