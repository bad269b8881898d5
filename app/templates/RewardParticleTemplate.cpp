/*
 * Registers and builds the flying reward icon: a canvas group at the root with a glow, an icon and
 * an amount below it. The children are made from back to front, and the root's RewardParticleUI
 * then receives the group, the icon and the amount, while the glow stays a fixed decoration.
 */
#include "templates/RewardParticleTemplate.h"

#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "render/Sprite.h"
#include "resources/Templates.h"
#include "templates/Theme.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "uiframework/RewardParticleUI.h"

using namespace tn;

void RewardParticleTemplate::Register() {
    Templates::Register(RewardParticleUI::PATH, [](Transform* parent) { return Build(parent); });
}

GameObject* RewardParticleTemplate::Build(Transform* parent) {
    GameObject* root = GameObject::CreateUI("RewardParticle", parent);
    root->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, 0}, {ICON_SIZE, ICON_SIZE});
    auto* group = root->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;  // a flight never takes a touch
    group->interactable = false;

    // A soft glow behind the icon, so it reads over any counter or popup it passes.
    GameObject* glowGo = GameObject::CreateUI("glow", root->transform());
    // Half as large again as the icon, 180 against 120, so 30 units of glow show on every side.
    glowGo->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, 0}, {ICON_SIZE * 1.5f, ICON_SIZE * 1.5f});
    auto* glow = glowGo->AddComponent<Image>();
    glow->sprite = Sprite::Load("Sprites/Reward/RewardParticle");
    glow->raycastTarget = false;

    GameObject* iconGo = GameObject::CreateUI("icon", root->transform());
    iconGo->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, 0}, {ICON_SIZE, ICON_SIZE});
    auto* icon = iconGo->AddComponent<Image>();
    icon->preserveAspect = true;
    icon->raycastTarget = false;

    GameObject* amountGo = GameObject::CreateUI("amountText", root->transform());
    // Covers y -80 to -24 from the centre, so it overlaps the icon's lower part and reaches 20
    // below its edge at -60.
    amountGo->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {30, -52}, {130, 56});
    auto* amount = amountGo->AddComponent<Text>();
    amount->SetFontSize(44);
    amount->SetBold(true);
    amount->SetColor(Theme::Ink);
    amount->SetAlignment(Alignment::MiddleCenter);
    amount->raycastTarget = false;
    // Starts hidden, so a flight without an amount shows no empty text; whoever sets the amount
    // must also activate the object.
    amountGo->SetActive(false);

    auto* particle = root->AddComponent<RewardParticleUI>();
    particle->cvsGroup = group;
    particle->icon = icon;
    particle->amountText = amount;
    return root;
}
