#include "templates/RewardPopupTemplate.h"

#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "core/World.h"
#include "render/Sprite.h"
#include "resources/Templates.h"
#include "support/Util.h"
#include "templates/TemplateKit.h"
#include "templates/popups/PopupLook.h"
#include "templates/popups/PopupTemplates.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/HorizontalLayoutGroup.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "uiframework/RewardPopup.h"
#include "uiframework/RewardUI.h"

using namespace tn;

namespace {

// Above the scene's screens and offers it is opened from, below the confirmation.
constexpr int kLayer = 5;
constexpr float kPanelY = 170;
} // namespace

void RewardPopupTemplate::Register() {
    Templates::Register(RewardPopup::PATH, [](Transform* parent) { return Build(parent); });
    Templates::Register(ITEM_PATH, [](Transform* parent) { return BuildItem(parent); });
}

GameObject* RewardPopupTemplate::BuildItem(Transform* parent) {
    GameObject* root = TemplateKit::CenteredBox("RewardUI", parent, {0, 0}, {250, 330});
    auto* item = root->AddComponent<RewardUI>();

    GameObject* light = TemplateKit::CenteredBox("backLight", root->transform(), {0, 30}, {330, 330});
    TemplateKit::TintedPicture(light, "Sprites/Reward/BackLight");
    item->backLight = light;

    GameObject* container = TemplateKit::CenteredBox("scaleContainer", root->transform(), {0, 0}, {250, 330});
    item->scaleContainer = container->transform();
    GameObject* icon = TemplateKit::CenteredBox("rewardImg", container->transform(), {0, 40}, {200, 200});
    Image* img = TemplateKit::TintedPicture(icon, "ItemIcons/Coin");
    img->preserveAspect = true;
    item->rewardImg = img;
    item->rewardAmountText = TemplateKit::Label(TemplateKit::CenteredBox("rewardAmountText", container->transform(), {0, -115}, {250, 80}), "", 64, Theme::Ink);

    GameObject* twinkle = TemplateKit::CenteredBox("twinkleEffect", root->transform(), {70, 110}, {56, 56});
    TemplateKit::TintedPicture(twinkle, "Sprites/UI/Spark", Theme::Gold);
    item->twinkleEffect = twinkle;
    return root;
}

GameObject* RewardPopupTemplate::Build(Transform* parent) {
    BuildScope scope;  // fields first, then the creation steps
    constexpr Vector2 kPanel{920, 1060};
    // Closing without claiming would lose the rewards: the claim button is the only way out.
    auto [f, popup] = PopupLook::Setup<RewardPopup>(RewardPopup::NAME, kLayer, parent, kPanel, {.closeButton = false});
    Transform* panel = f.container;
    // Its ribbon lies over the ribbon of a full-height screen below (the level clear), so one title
    // reads at a time.
    if (auto* rt = dynamic_cast<RectTransform*>(panel)) rt->SetAnchoredPosition({0, kPanelY});

    // The items on a lighter tray.
    TemplateKit::TintedPicture(TemplateKit::CenteredBox("Tray", panel, {0, 150}, {820, 420}), "Sprites/UI/Panel", Theme::PopupTray, 32);
    GameObject* row = TemplateKit::CenteredBox("rewardUIContent", panel, {0, 150}, {820, 400});
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 16;
    layout->childAlignment = Alignment::MiddleCenter;

    // Watch an ad to double: the film icon and "x2".
    Text* twiceLabel = nullptr;
    Button* twice = PopupLook::AddButton(panel, "doubleCoinBtn", PopupLook::ButtonColor::Blue, {0, -200}, {520, 140},
                                         &twiceLabel, "doubleText");
    twiceLabel->SetText("x2");
    twiceLabel->rectTransform()->Stretch(150, 22, 40, 12);
    TemplateKit::TintedPicture(TemplateKit::CenteredBox("film", twice->transform(), {-130, 6}, {96, 96}), "Sprites/Reward/AdFilm");

    // The primary button: claim.
    Text* claimLabel = nullptr;
    Button* claim = PopupLook::AddButton(panel, "rewardBtn", PopupLook::ButtonColor::Green,
                                         PopupLook::BottomButtonPosition(kPanel), PopupLook::BottomButtonSize(kPanel),
                                         &claimLabel, "rewardText");
    claimLabel->SetText(Util::GetText_Localized("popup_reward_claim"));

    popup->rewardBtn = claim;
    popup->doubleCoinBtn = twice;
    popup->rewardUIContent = row->transform();
    popup->rewardUIPrefab = ITEM_PATH;
    return f.root;
}
