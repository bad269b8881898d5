#include "templates/ShowBuildHistoryTemplate.h"

#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "core/World.h"
#include "meta/ShowBuildHistoryPopup.h"
#include "render/Sprite.h"
#include "support/Util.h"
#include "templates/Theme.h"
#include "templates/popups/PopupLook.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/Text.h"

using namespace tn;

namespace {

// With the lobby's screens; the reward popup it opens draws above it.
constexpr int kShowBuildHistoryLayer = 0;

Image* ShowBuildHistoryImage(GameObject* go, const std::string& sprite, bool sliced, SpriteBorder border = {}) {
    auto* img = go->AddComponent<Image>();
    img->sprite = Sprite::Load(sprite);
    if (img->sprite && sliced) {
        img->sprite->border = border;
        img->type = ImageType::Sliced;
    }
    img->raycastTarget = false;
    return img;
}

} // namespace

ShowBuildHistoryPopup* ShowBuildHistoryTemplate::Build(Transform* parent) {
    BuildScope scope;  // fields first, then the creation steps
    GameObject* root = GameObject::CreateUI(ShowBuildHistoryPopup::NAME, parent);
    root->rectTransform()->Stretch();
    auto* group = root->AddComponent<CanvasGroup>();
    group->SetAlpha(0);
    group->interactable = false;
    group->blocksRaycasts = false;

    // Clear, but it takes every touch: the lobby beneath must not be pressed while the room rebuilds.
    GameObject* shield = GameObject::CreateUI("TouchShield", root->transform());
    shield->rectTransform()->Stretch();
    auto* shieldImg = shield->AddComponent<Image>();
    shieldImg->SetColor(Color::clear());
    shieldImg->raycastTarget = true;

    // The ribbon, named like the popup so "ShowBuildHistory/<field>" addresses what it holds.
    GameObject* bar = GameObject::CreateUI(ShowBuildHistoryPopup::NAME, root->transform());
    bar->rectTransform()->SetAnchoredRect({0.5f, 1}, {0, -150}, {1080, 300});

    GameObject* ribbon = GameObject::CreateUI("Ribbon", bar->transform());
    ribbon->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, 20}, {760, 180});
    ShowBuildHistoryImage(ribbon, "Sprites/Popup/Ribbon", true, {60, 30, 60, 30});
    GameObject* title = GameObject::CreateUI("roomNameText", bar->transform());
    title->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, 32}, {620, 120});
    auto* titleText = title->AddComponent<Text>();
    PopupLook::StyleOnColor(titleText, 72, Theme::WoodDark);
    titleText->raycastTarget = false;

    // A line on a cream tag under the ribbon.
    GameObject* tag = GameObject::CreateUI("Tag", bar->transform());
    tag->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, -100}, {700, 86});
    // The panel art keeps its own border (every panel shares the picture); the tag's corners are
    // drawn smaller instead.
    ShowBuildHistoryImage(tag, "Sprites/Popup/Panel", true, {64, 64, 64, 64})->pixelsPerUnitMultiplier = 40.0f / 64.0f;
    GameObject* line = GameObject::CreateUI("descText", tag->transform());
    line->rectTransform()->Stretch(24, 8, 24, 8);
    auto* lineText = line->AddComponent<Text>();
    lineText->SetText(Util::GetText_Localized("popup_showBuildHistory_line"));
    lineText->SetFontSize(38);
    lineText->SetColor(Theme::Ink);
    lineText->SetAlignment(Alignment::MiddleCenter);
    lineText->SetShrinkToFit(24);
    lineText->raycastTarget = false;

    GameObject* exit = GameObject::CreateUI("exitBtn", bar->transform());
    exit->rectTransform()->SetAnchoredRect({1, 0.5f}, {-90, 40}, {130, 130});
    auto* exitImg = exit->AddComponent<Image>();
    exitImg->sprite = Sprite::Load("Sprites/Popup/CloseButton");
    auto* exitBtn = exit->AddComponent<Button>();

    auto* popup = root->AddComponent<ShowBuildHistoryPopup>();
    popup->layer = kShowBuildHistoryLayer;
    popup->SetExitButton(exitBtn);
    popup->SetScaleContainer(nullptr);
    popup->roomNameText = titleText;
    return popup;
}
