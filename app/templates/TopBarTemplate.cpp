/*
 * Builds the bar's object tree in code and stores the parts in the fields of a TopBarUI, which
 * drives them afterwards. The lobby and level builders share one routine for the lives pill, which
 * scales its layout from the pill and heart sizes it is given. The lobby builder then adds the
 * coins pill and, last, hands the two flight targets to the manager.
 */
#include "templates/TopBarTemplate.h"

#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "render/Sprite.h"
#include "templates/TemplateKit.h"
#include "templates/popups/PopupLook.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "uiframework/TopBarUI.h"
#include "uiframework/UIManagerBase.h"

#include <string>

using namespace tn;

namespace {

constexpr Color kTopBarInk = Color::FromRGB(0x5A3A22);
constexpr Color kTopBarHeartDark = Color::FromRGB(0xA8323B);

constexpr float kTopBarRowY = -112;  // the pills' centre from the top edge, under the window's edge
constexpr Vector2 kTopBarLifePill{300, 104};
constexpr Vector2 kTopBarCoinPill{330, 104};
constexpr float kTopBarHeart = 132;
constexpr float kTopBarCoin = 100;
constexpr float kTopBarPlus = 88;
constexpr float kTopBarMargin = 40;

// The compact pill of the level scene.
constexpr Vector2 kTopBarLevelPill{220, 84};
constexpr float kTopBarLevelHeart = 104;

std::string TopBarSprite(const char* name) { return std::string(TopBarTemplate::SPRITES) + name; }

Image* TopBarImage(GameObject* go, const char* sprite, bool touches = false) {
    auto* img = go->AddComponent<Image>();
    img->sprite = Sprite::Load(TopBarSprite(sprite));
    img->preserveAspect = true;
    img->raycastTarget = touches;
    return img;
}

// A cream pill that stretches along its length.
Image* TopBarPill(GameObject* go, bool touches) {
    // TopBarImage keeps the picture's proportions, which would stop the pill from filling a box of
    // another shape, so that is switched off again before slicing.
    Image* img = TopBarImage(go, "Pill", touches);
    img->preserveAspect = false;
    if (img->sprite) img->sprite->border = {52, 50, 52, 50};
    img->type = ImageType::Sliced;
    return img;
}

// The text may shrink to 60% of its size, so long amounts or times stay inside the box: 52 goes
// down to 31.2.
Text* TopBarLabel(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, float fontSize) {
    GameObject* go = TemplateKit::Box(name, parent, {0.5f, 0.5f}, pos, size);
    auto* text = go->AddComponent<Text>();
    text->SetFontSize(fontSize);
    text->SetColor(kTopBarInk);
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
    // The press area is the first child, so the heart and texts added later draw over it. They
    // take no touches, which lets a tap on them reach this button.
    GameObject* press = TemplateKit::Box("openHeartPurchasePopupBtn", life->transform(), {0.5f, 0.5f}, {0, 0}, pill);
    TopBarPill(press, true);
    bar->openHeartPurchasePopupBtn = press->AddComponent<Button>();

    // Places the heart's centre 0.32 of its size inside the pill's left end, so it sticks out by
    // 0.18 of its size. In the lobby that is -150 + 42.24 = -107.76, and the heart overhangs by
    // 23.76.
    const Vector2 heartPos{-pill.x / 2 + heart * 0.32f, 0};
    GameObject* normal = TemplateKit::Box("normalLifeUI", life->transform(), {0.5f, 0.5f}, heartPos, {heart, heart});
    TopBarImage(normal, "Heart");
    bar->normalLifeUI = normal;
    GameObject* infinite = TemplateKit::Box("infiniteLifeUI", life->transform(), {0.5f, 0.5f}, heartPos, {heart, heart});
    TopBarImage(infinite, "InfiniteHeart");
    // Both hearts share one position and size, so swapping which is active moves nothing else. The
    // normal one shows first.
    infinite->SetActive(false);
    bar->infiniteLifeUI = infinite;
    // A zero-sized object that only marks the heart's centre; it stays usable whichever heart is
    // active.
    bar->lifeTargetPoint = TemplateKit::Box("lifeTargetPoint", life->transform(), {0.5f, 0.5f}, heartPos, {0, 0})->transform();

    Text* count = TopBarLabel("heartCountText", life->transform(), {heartPos.x, heart * 0.04f}, {heart * 0.7f, heart * 0.56f},
                              countFont);
    PopupLook::StyleOnColor(count, countFont, kTopBarHeartDark);
    // Set after StyleOnColor so that this limit is the one that holds, whatever the styling does
    // to the text.
    count->SetShrinkToFit(countFont * 0.6f);
    count->SetText("5");
    bar->heartCountText = count;

    // The clock's text gets the room between the heart's right edge and an inset of 0.3 pill
    // heights at the right end. In the lobby that runs from -41.76 to 118.8, so the box is 160.56
    // wide and centred at 38.52.
    const float left = heartPos.x + heart * 0.5f;
    const float right = pill.x / 2 - pill.y * 0.3f;
    bar->coolTimeText = TopBarLabel("coolTimeText", life->transform(), {(left + right) / 2, 2}, {right - left, pill.y * 0.7f},
                                    timeFont);
}

} // namespace

TopBarUI* TopBarTemplate::BuildLobby(Transform* parent, UIManagerBase* manager) {
    GameObject* root = GameObject::CreateUI("TopBarUI", parent);
    root->rectTransform()->Stretch();
    auto* bar = root->AddComponent<TopBarUI>();
    bar->bAddToTargetDict = true;

    // The anchor is the upper left corner and the position is the pill's centre, so half the width
    // is added to the margin: x = 40 + 150 = 190 puts the left edge at 40.
    TopBarBuildLives(bar, root->transform(), {0, 1}, {kTopBarMargin + kTopBarLifePill.x / 2, kTopBarRowY}, kTopBarLifePill,
                     kTopBarHeart, 46, 54);

    GameObject* coins = TemplateKit::Box("coinUI", root->transform(), {1, 1},
                                  {-kTopBarMargin - kTopBarCoinPill.x / 2, kTopBarRowY}, kTopBarCoinPill);
    bar->coinUI = coins->transform();
    // Takes no touches, unlike the lives pill: on this side only the plus button can be pressed.
    TopBarPill(TemplateKit::Box("coinPill", coins->transform(), {0.5f, 0.5f}, {0, 0}, kTopBarCoinPill), false);
    const Vector2 coinPos{-kTopBarCoinPill.x / 2 + kTopBarCoin * 0.4f, 2};
    GameObject* coin = TemplateKit::Box("coinIcon", coins->transform(), {0.5f, 0.5f}, coinPos, {kTopBarCoin, kTopBarCoin});
    auto* coinImg = coin->AddComponent<Image>();
    coinImg->sprite = Sprite::Load("ItemIcons/Coin");
    coinImg->preserveAspect = true;
    coinImg->raycastTarget = false;
    bar->coinTargetPoint = coin->transform();
    const Vector2 plusPos{kTopBarCoinPill.x / 2 - kTopBarPlus * 0.42f, 0};
    GameObject* plus = TemplateKit::Box("openShopBtn", coins->transform(), {0.5f, 0.5f}, plusPos, {kTopBarPlus, kTopBarPlus});
    TopBarImage(plus, "PlusButton", true);
    bar->openShopBtn = plus->AddComponent<Button>();
    // The amount is centred between the coin and the plus, not in the pill. The coin ends at -75
    // and the plus starts at 84.04, which leaves a box 159.04 wide; a change to either icon's size
    // moves it.
    const float left = coinPos.x + kTopBarCoin * 0.5f;
    const float right = plusPos.x - kTopBarPlus * 0.5f;
    bar->coinText = TopBarLabel("coinText", coins->transform(), {(left + right) / 2, 2}, {right - left, 80}, 52);

    // Must come after both pills are built, since the targets are set along the way. A null
    // manager is accepted and the bar still works as a plain display.
    if (manager) {
        manager->topBarCoinUITrm = bar->coinTargetPoint;
        manager->topBarLifeUITrm = bar->lifeTargetPoint;
    }
    return bar;
}

// Anchored at the upper left corner, so a negative y moves the pill down. The coin fields and
// openShopBtn are not assigned here, so code shared by both bars cannot count on them.
TopBarUI* TopBarTemplate::BuildLevel(Transform* bar, float x, float y) {
    GameObject* root = GameObject::CreateUI("TopBarUI", bar);
    root->rectTransform()->Stretch();
    auto* top = root->AddComponent<TopBarUI>();
    // The level's coins and lives fly to the heads-up's counter and the level clear screen.
    top->bAddToTargetDict = false;
    TopBarBuildLives(top, root->transform(), {0, 1}, {x, y}, kTopBarLevelPill, kTopBarLevelHeart, 40, 44);
    return top;
}
