/*
 * Builds the lobby's top bar and the level's lives pill out of shared pieces. Both bars go through
 * TopBarBuildLives, which fills the TopBarUI's life fields as it creates the objects; only the
 * lobby adds a coin counter and a shop button. BuildCounter stays independent of TopBarUI and
 * returns its parts, so the caller wires them up itself. Positions inside a pill are measured from
 * its centre and derived from its size, so resizing a pill moves its icon and text along.
 */
#include "templates/TopBarTemplate.h"

#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "render/Sprite.h"
#include "templates/TemplateKit.h"
#include "templates/Theme.h"
#include "templates/popups/PopupLook.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "uiframework/TopBarUI.h"
#include "uiframework/UIManagerBase.h"

#include <string>

using namespace tn;

namespace {

constexpr Vector2 kTopBarLifePill{300, Theme::TopBarPillHeight};
constexpr Vector2 kTopBarCoinPill{330, Theme::TopBarPillHeight};
constexpr float kTopBarHeart = 132;
constexpr float kTopBarPlus = 88;
constexpr float kTopBarMargin = 40;
// The icon of a counter: a little taller than the pill, over its left end.
constexpr float kTopBarIconShare = 0.96f;

// The level's lives pill: long enough for the unlimited time ("23:59:59") beside the heart.
constexpr Vector2 kTopBarLevelPill{280, Theme::TopBarPillHeight};
constexpr float kTopBarLevelHeart = 120;

std::string TopBarSprite(const char* name) { return std::string(TopBarTemplate::SPRITES) + name; }

// Touches are off unless asked for, so an icon lying over a button does not swallow its press.
Image* TopBarImage(GameObject* go, const std::string& sprite, bool touches = false) {
    auto* img = go->AddComponent<Image>();
    img->sprite = Sprite::Load(sprite);
    img->preserveAspect = true;
    img->raycastTarget = touches;
    return img;
}

// Long text shrinks to no less than 60% of the given size: a 52 unit label stops at 31.2.
Text* TopBarLabel(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, float fontSize) {
    GameObject* go = TemplateKit::Box(name, parent, {0.5f, 0.5f}, pos, size);
    auto* text = go->AddComponent<Text>();
    text->SetFontSize(fontSize);
    text->SetColor(Theme::Ink);
    text->SetDisplayFace(true);
    text->SetAlignment(Alignment::MiddleCenter);
    text->SetShrinkToFit(fontSize * 0.6f);
    text->raycastTarget = false;
    return text;
}

// The lives pill: the heart (or the unlimited heart) over its left end with the count inside,
// the clock's text in the pill; the pill itself is the refill button.
void TopBarBuildLives(TopBarUI* bar, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 pill, float heart,
                      float timeFont, float countFont) {
    GameObject* life = TemplateKit::Box("lifeUI", parent, anchor, pos, pill);
    bar->lifeUI = life->transform();
    // As large as the whole pill and created before the heart and the texts, so they draw over it;
    // since they take no touches, a press on them still reaches this button.
    GameObject* press = TemplateKit::Box("openHeartPurchasePopupBtn", life->transform(), {0.5f, 0.5f}, {0, 0}, pill);
    TopBarTemplate::Pill(press, true);
    bar->openHeartPurchasePopupBtn = press->AddComponent<Button>();

    // For the lobby's 300 wide pill and 132 heart this gives x = -150 + 42.24 = -107.76, so the
    // heart sticks out about 24 units past the pill's left end.
    const Vector2 heartPos{-pill.x / 2 + heart * 0.32f, 0};
    GameObject* normal = TemplateKit::Box("normalLifeUI", life->transform(), {0.5f, 0.5f}, heartPos, {heart, heart});
    TopBarImage(normal, Theme::HeartSprite);
    bar->normalLifeUI = normal;
    GameObject* infinite = TemplateKit::Box("infiniteLifeUI", life->transform(), {0.5f, 0.5f}, heartPos, {heart, heart});
    TopBarImage(infinite, TopBarSprite("InfiniteHeart"));
    // Both hearts share one spot, so only one may be active at a time; the normal one shows first.
    infinite->SetActive(false);
    bar->infiniteLifeUI = infinite;
    // A point without size at the heart's centre, kept apart from both hearts so that it stays
    // active whichever of them is shown.
    bar->lifeTargetPoint = TemplateKit::Box("lifeTargetPoint", life->transform(), {0.5f, 0.5f}, heartPos, {0, 0})->transform();

    Text* count = TopBarLabel("heartCountText", life->transform(), {heartPos.x, heart * 0.04f}, {heart * 0.7f, heart * 0.56f},
                              countFont);
    PopupLook::StyleOnColor(count, countFont, Theme::HeartRedDark);
    count->SetShrinkToFit(countFont * 0.6f);
    count->SetText("5");
    bar->heartCountText = count;

    // The clock gets the space from the heart's right edge to just short of the round end. In the
    // lobby that is -41.76 to 122.96, a box about 165 wide centred at 40.6.
    const float left = heartPos.x + heart * 0.5f;
    const float right = pill.x / 2 - pill.y * 0.26f;
    bar->coolTimeText = TopBarLabel("coolTimeText", life->transform(), {(left + right) / 2, 2}, {right - left, pill.y * 0.7f},
                                    timeFont);
}

} // namespace

Image* TopBarTemplate::Pill(GameObject* go, bool touches) {
    Image* img = TopBarImage(go, Theme::TopBarPillSprite, touches);
    // TopBarImage keeps proportions, but a pill has to stretch to whatever width it is given.
    img->preserveAspect = false;
    const float b = Theme::TopBarPillBorder;
    if (img->sprite) img->sprite->border = {b, b - 2, b, b - 2};
    img->type = ImageType::Sliced;
    // A shorter pill keeps the same round ends, scaled down with it.
    const float height = go->rectTransform() ? go->rectTransform()->sizeDelta().y : 0;
    // At a height of 78 the multiplier is 0.75, so the 52 unit ends come out 39 wide. Taller
    // pills, and objects without a rect transform, keep the default.
    if (height > 0 && height < Theme::TopBarPillHeight) img->pixelsPerUnitMultiplier = height / Theme::TopBarPillHeight;
    return img;
}

// The returned pill is the bare container, with the background, icon and text as its children.
// rightInset keeps the text clear of anything the caller puts at the right end.
TopBarTemplate::Counter TopBarTemplate::BuildCounter(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                                                     Vector2 size, const std::string& icon, const std::string& iconName,
                                                     const std::string& textName, float rightInset) {
    Counter c;
    c.pill = TemplateKit::Box(name, parent, anchor, position, size);
    Pill(TemplateKit::Box(name + "Pill", c.pill->transform(), {0.5f, 0.5f}, {0, 0}, size), false);
    const float iconSize = size.y * kTopBarIconShare;
    const Vector2 iconPos{-size.x / 2 + iconSize * 0.42f, 2};
    GameObject* iconGo = TemplateKit::Box(iconName, c.pill->transform(), {0.5f, 0.5f}, iconPos, {iconSize, iconSize});
    TopBarImage(iconGo, icon);
    c.icon = iconGo->transform();
    const float left = iconPos.x + iconSize * 0.5f;
    const float right = size.x / 2 - size.y * 0.3f - rightInset;
    // With the lobby's 330 x 104 pill and an inset of 61.6, the text runs from about -73 to 72.
    c.text = TopBarLabel(textName, c.pill->transform(), {(left + right) / 2, 2}, {right - left, size.y * 0.78f},
                         Theme::CounterTextSize);
    c.text->SetText("0");
    return c;
}

// Lets a caller work out the position it passes to BuildLevel from the pill's real size.
Vector2 TopBarTemplate::LevelLivesSize() { return kTopBarLevelPill; }

TopBarUI* TopBarTemplate::BuildLobby(Transform* parent, UIManagerBase* manager) {
    GameObject* root = GameObject::CreateUI("TopBarUI", parent);
    root->rectTransform()->Stretch();
    auto* bar = root->AddComponent<TopBarUI>();
    bar->bAddToTargetDict = true;

    // Anchored at the upper left corner: the centre sits at 40 + 150 = 190, which leaves a 40 unit
    // margin. The coin pill mirrors this from the right.
    TopBarBuildLives(bar, root->transform(), {0, 1}, {kTopBarMargin + kTopBarLifePill.x / 2, Theme::TopBarRowY},
                     kTopBarLifePill, kTopBarHeart, 46, 54);

    Counter coins = BuildCounter("coinUI", root->transform(), {1, 1}, {-kTopBarMargin - kTopBarCoinPill.x / 2, Theme::TopBarRowY},
                                 kTopBarCoinPill, Theme::CoinSprite, "coinIcon", "coinText", kTopBarPlus * 0.7f);
    bar->coinUI = coins.pill->transform();
    bar->coinTargetPoint = coins.icon;
    bar->coinText = coins.text;
    // The button's centre lands at 165 - 36.96 = 128.04 and its left edge at about 84, clear of
    // the text that ends near 72; its right edge passes the pill's end by about 7.
    const Vector2 plusPos{kTopBarCoinPill.x / 2 - kTopBarPlus * 0.42f, 0};
    GameObject* plus = TemplateKit::Box("openShopBtn", coins.pill->transform(), {0.5f, 0.5f}, plusPos, {kTopBarPlus, kTopBarPlus});
    TopBarImage(plus, TopBarSprite("PlusButton"), true);
    bar->openShopBtn = plus->AddComponent<Button>();

    // The manager may be null; the bar is then built the same, but no targets are handed over.
    if (manager) {
        manager->topBarCoinUITrm = bar->coinTargetPoint;
        manager->topBarLifeUITrm = bar->lifeTargetPoint;
    }
    return bar;
}

// Fills only the life fields; the coin and shop fields are not set here, so code working on this
// bar must not count on them.
TopBarUI* TopBarTemplate::BuildLevel(Transform* bar, Vector2 anchor, Vector2 position) {
    GameObject* root = GameObject::CreateUI("TopBarUI", bar);
    root->rectTransform()->Stretch();
    auto* top = root->AddComponent<TopBarUI>();
    // The level's coins and lives fly to the heads-up's counter and the level clear screen.
    top->bAddToTargetDict = false;
    TopBarBuildLives(top, root->transform(), anchor, position, kTopBarLevelPill, kTopBarLevelHeart, Theme::LivesClockTextSize, 46);
    return top;
}
