/*
 * Builds the object tree of the reward popup and fills in the popup's pointers to it; opening a
 * box and paying out are left to the popup. Build sets up the shared frame, then has RewardBoxSlot
 * make three slots, each with a closed and an opened box on the same spot and a price button
 * below. The slots go into boxUIs in index order, so a slot's place in that list, its object name
 * and its sprite numbers agree. The collect button comes last and is handed over as the popup's
 * exit.
 */
#include "templates/popups/DailyLevelRewardTemplate.h"

#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "core/World.h"
#include "ingame/DailyLevelRewardPopup.h"
#include "render/Sprite.h"
#include "support/Util.h"
#include "templates/TemplateKit.h"
#include "templates/popups/PopupLook.h"
#include "templates/popups/PopupTemplates.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <fmt/format.h>

using namespace tn;

namespace {

constexpr Vector2 kRewardPanel{1020, 1180};
constexpr Vector2 kRewardBoxSlot{300, 600};
// Ten units less than a slot's width, so neighbours overlap slightly: centres at -290, 0 and 290
// put the outer edges at -440 and 440, inside the panel's half width of 510.
constexpr float kRewardBoxStep = 290;
constexpr float kRewardBoxesY = 20;

std::string RewardSprite(const std::string& name) { return std::string(DailyLevelRewardTemplate::SPRITES) + name; }

// Neither box picture takes touches, whichever one shows; the price button hangs on the slot
// itself, outside both groups, and so stays pressable.
CanvasGroup* RewardGroup(GameObject* go, float alpha) {
    auto* group = go->AddComponent<CanvasGroup>();
    group->SetAlpha(alpha);
    group->interactable = false;
    group->blocksRaycasts = false;
    return group;
}

// One box: the back light behind, the closed box, the opened one (hidden until opened) and its
// price button below.
RewardBoxUI* RewardBoxSlot(Transform* row, int index) {
    GameObject* go = TemplateKit::CenteredBox(fmt::format("box{}", index), row,
                               {kRewardBoxStep * static_cast<float>(index - 1), 0}, kRewardBoxSlot);
    auto* box = go->AddComponent<RewardBoxUI>();
    Transform* t = go->transform();

    GameObject* light = TemplateKit::CenteredBox("backLight", t, {0, 80}, {300, 300});
    TemplateKit::Picture(light, RewardSprite("BackLight"));
    box->backLightTrm = light->transform();

    GameObject* closed = TemplateKit::CenteredBox("boxUI", t, {0, 80}, {260, 260});
    TemplateKit::Picture(closed, RewardSprite(fmt::format("BoxClosed{}", index)));
    box->boxUI = RewardGroup(closed, 1);

    GameObject* opened = TemplateKit::CenteredBox("rewardUI", t, {0, 80}, {260, 260});
    TemplateKit::Picture(opened, RewardSprite(fmt::format("BoxOpen{}", index)));
    // Hidden by scale as well as by alpha, so both must be raised to show it. The coin amount is
    // its child and appears with it.
    opened->transform()->SetLocalScale({0, 0, 0});
    box->rewardUI = RewardGroup(opened, 0);
    auto* amount = TemplateKit::CenteredBox("coinAmountText", opened->transform(), {0, -150}, {260, 90})->AddComponent<Text>();
    PopupLook::StyleOnColor(amount, 72, Theme::WoodDark);
    amount->raycastTarget = false;
    box->coinAmountText = amount;

    Text* price = nullptr;
    box->openBoxBtn = PopupLook::AddButton(t, "openBtn", PopupLook::ButtonColor::Green, {0, -200}, {250, 130}, &price,
                                           "btnText");
    // Both wordings are stored for the popup to swap; each slot starts on the free one.
    box->freeLabel = Util::GetText_Localized("daily_reward_free");
    box->priceLabel = PopupLook::PriceText(DailyLevelRewardPopup::openBoxCost, Theme::ButtonTextSize);
    price->SetText(box->freeLabel);
    box->btnText = price;
    return box;
}

} // namespace

GameObject* DailyLevelRewardTemplate::Build(const std::string& name, int layer, Transform* parent) {
    BuildScope scope;
    // Leaving pays the boxes, so the way out is the collect button below, not the frame's cross. No
    // scale container: the popup fades in on its own and its boxes grow in after.
    auto [f, popup] = PopupLook::Setup<DailyLevelRewardPopup>(name, layer, parent, kRewardPanel,
                                                              {.closeButton = false, .panelGrowsIn = false});
    // The name "exitBtn" belongs to the collect button below, so the frame's own button gets
    // another one.
    f.exitBtn->gameObject()->name = "frameCloseBtn";

    Text* hint = PopupLook::AddBody(f.container, "descText", {0, kRewardPanel.y / 2 - 190}, {kRewardPanel.x - 120, 120});
    hint->SetText(Util::GetText_Localized("daily_reward_hint"));

    GameObject* row = TemplateKit::CenteredBox("boxUIs", f.container, {0, kRewardBoxesY}, {kRewardPanel.x, kRewardBoxSlot.y});
    for (int i = 0; i < 3; ++i) popup->boxUIs.push_back(RewardBoxSlot(row->transform(), i));

    Text* collect = nullptr;
    Button* exit = PopupLook::AddButton(f.container, "exitBtn", PopupLook::ButtonColor::Green,
                                        PopupLook::BottomButtonPosition(kRewardPanel),
                                        PopupLook::BottomButtonSize(kRewardPanel), &collect, "exitText");
    collect->SetText(Util::GetText_Localized("daily_reward_collect"));
    popup->SetExitButton(exit);
    return f.root;
}
