/*
 * Builds and runs the full-screen house ad: a promo card, a countdown, a hint and one button whose
 * look depends on the kind of ad and the time left. Create makes a persistent root and builds the
 * widgets once under a hidden panel. Open then fills in one ad and shows the panel, Update counts
 * down, and Refresh rewrites the widgets that changed. PressClose hides the panel and reports to
 * the service through the shared link, which may no longer lead to one. Only the panel is switched
 * on and off, so the root's Update keeps ticking the service between ads.
 */
#include "platform/HouseAdOverlay.h"

#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "core/SceneManager.h"
#include "core/Time.h"
#include "platform/Localization.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <algorithm>
#include <cmath>

namespace tn {
namespace {

// Above every scene's canvases and popups.
constexpr int kSortingOrder = 30000;

// Waiting and Close are an interstitial before and after its countdown; Leave and Collect are the
// same for a rewarded ad. The values index buttonSprites and buttonShades in the look, so their
// order must match those arrays.
enum class ButtonLook { Waiting, Close, Leave, Collect };

// Held in a function static, outside the engine context, so a look that was set survives a context
// reset.
HouseAdOverlay::Look& HouseAdLook() {
    static HouseAdOverlay::Look look;
    return look;
}

const std::string& ButtonSprite(ButtonLook look) { return HouseAdLook().buttonSprites[static_cast<int>(look)]; }

// A sprite drawn nine-sliced when `border` is set, so a frame keeps its corners at any size.
void HouseAdSlice(Image* img, Vector2 border) {
    // The border goes on the sprite, not the image, so an image given another sprite needs this
    // call again, as Refresh does. With no border the image keeps its drawing type.
    if (!img || (border.x <= 0 && border.y <= 0) || !img->sprite) return;
    img->sprite->border = {border.x, border.y, border.x, border.y};
    img->type = ImageType::Sliced;
}

GameObject* Box(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->SetAnchoredRect(anchor, position, size);
    return go;
}

// Pictures ignore touches unless `blocks` is set; in Build only the close button asks for that,
// and the dimmed panel catches the rest.
Image* AddImage(GameObject* go, const std::string& sprite, bool blocks = false) {
    auto* img = go->AddComponent<Image>();
    img->sprite = Sprite::Load(sprite);
    img->raycastTarget = blocks;
    return img;
}

Text* AddLabel(GameObject* go, const std::string& text, float size, Color color, bool wrap = false) {
    auto* label = go->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(Alignment::MiddleCenter);
    // Bold stands in when the look has no display face; the two are never combined.
    label->SetBold(!HouseAdLook().displayFace);
    label->SetDisplayFace(HouseAdLook().displayFace);
    label->SetWrap(wrap);
    return label;
}

Text* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
            const std::string& text, float fontSize, Color color, bool wrap = false) {
    return AddLabel(Box(name, parent, anchor, position, size), text, fontSize, color, wrap);
}

// White text on colour with a soft drop of the colour's dark shade below it, so it reads on any
// face. The shadow comes first (drawn first); both carry the same text.
struct ShadowedLabel {
    Text* shadow;
    Text* text;
};
ShadowedLabel Shadowed(const std::string& name, Transform* parent, Vector2 position, Vector2 size, const std::string& text,
                       float fontSize, Color shade) {
    // The drop grows with the font: size 66 puts the shadow 5.28 units lower, size 40 puts it 3.2
    // lower.
    const float drop = fontSize * 0.08f;
    Text* shadow = Label(name + "Shadow", parent, {0.5f, 0.5f}, {position.x, position.y - drop}, size, text, fontSize, shade);
    Text* front = Label(name, parent, {0.5f, 0.5f}, position, size, text, fontSize, Color::white());
    return {shadow, front};
}

Color ButtonShade(ButtonLook look) { return HouseAdLook().buttonShades[static_cast<int>(look)]; }

} // namespace

// Set the look before Create: Build reads most of it once. On an overlay already built, only the
// button's sprite, border and shade follow a later change, and not until Refresh next sees a new
// state.
void HouseAdOverlay::SetLook(const Look& look) { HouseAdLook() = look; }

const HouseAdOverlay::Look& HouseAdOverlay::CurrentLook() { return HouseAdLook(); }

HouseAdOverlay* HouseAdOverlay::Create(std::shared_ptr<HouseAdService::Link> link) {
    GameObject* root = GameObject::CreateUI("HouseAd");
    SceneManager::DontDestroyOnLoad(root);
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    auto* overlay = root->AddComponent<HouseAdOverlay>();
    overlay->_link = std::move(link);
    overlay->Build();
    return overlay;
}

// Runs once, from Create. The countdown, hint and button texts start empty because Refresh fills
// them on each Open. Siblings are created back to front, so the ribbon comes after the art it may
// cover.
void HouseAdOverlay::Build() {
    Transform* root = transform();
    // The panel takes every touch while it is up, so nothing below reacts.
    GameObject* panel = GameObject::CreateUI("HouseAdPanel", root);
    panel->rectTransform()->Stretch();
    const Look& look = HouseAdLook();
    // The screen behind dims as behind every popup.
    Image* dim = panel->AddComponent<Image>();
    dim->SetColor(look.dim);
    dim->raycastTarget = true;
    _panel = panel;
    Transform* p = panel->transform();

    GameObject* badge = Box("adBadge", p, {0, 1}, {130, -110}, {150, 76});
    AddImage(badge, "Sprites/Ads/Badge");
    Shadowed("badgeText", badge->transform(), {0, 4}, {150, 76}, Localization::Get("ads_house_badge"), 40,
             look.badgeShade);

    GameObject* timer = Box("timer", p, {1, 1}, {-120, -120}, {150, 150});
    AddImage(timer, "Sprites/Ads/Timer");
    _countdownText = Label("countdownText", timer->transform(), {0.5f, 0.5f}, {0, 4}, {150, 150}, "", 64, look.ink);
    _timer = timer;

    GameObject* card = Box("promoCard", p, {0.5f, 0.5f}, {0, 120}, {920, 1180});
    HouseAdSlice(AddImage(card, look.cardSprite), look.cardBorder);
    Transform* c = card->transform();
    GameObject* art = Box("promoArt", c, {0.5f, 0.5f}, {0, 90}, {800, 700});
    AddImage(art, "Sprites/Ads/Promo")->preserveAspect = true;
    GameObject* ribbon = Box("ribbon", c, {0.5f, 1}, {0, -20}, {980, 190});
    HouseAdSlice(AddImage(ribbon, look.ribbonSprite), look.ribbonBorder);
    Shadowed("titleText", ribbon->transform(), {0, 20}, {760, 120}, Localization::Get("ads_house_title"), 66,
             look.titleShade);
    Label("bodyText", c, {0.5f, 0}, {0, 170}, {800, 240}, Localization::Get("ads_house_body"), 44, look.ink, true)
        ->SetLineSpacing(1.1f);

    _hintText = Label("hintText", p, {0.5f, 0}, {0, 345}, {980, 90}, "", 42, look.hintInk, true);

    GameObject* btn = Box("closeBtn", p, {0.5f, 0}, {0, 200}, {900, 180});
    _closeImage = AddImage(btn, ButtonSprite(ButtonLook::Waiting), true);
    HouseAdSlice(_closeImage.Get(), look.buttonBorder);
    auto* button = btn->AddComponent<Button>();
    button->tints.disabled = Color::white();  // the grey art already says "not yet"
    button->onClick += [this] { PressClose(); };
    _closeBtn = button;
    ShadowedLabel label = Shadowed("label", btn->transform(), {0, 10}, {860, 150}, "", 66, ButtonShade(ButtonLook::Waiting));
    _closeLabelShadow = label.shadow;
    _closeLabel = label.text;

    panel->SetActive(false);
}

Button* HouseAdOverlay::closeBtn() const { return _closeBtn.Get(); }
Text* HouseAdOverlay::countdownText() const { return _countdownText.Get(); }
Text* HouseAdOverlay::hintText() const { return _hintText.Get(); }

// Shows the panel for one ad. A zero or negative time counts as already finished, so the button
// starts as Close or Collect.
void HouseAdOverlay::Open(AdKind kind, const std::string& unit, const std::string& placement, float seconds) {
    _open = true;
    _kind = kind;
    _unit = unit;
    _placement = placement;
    _remaining = seconds > 0 ? seconds : 0;
    // Refresh never computes -1 for either value, so its first call rewrites everything, even when
    // this ad has the same kind and length as the last.
    _shownSeconds = _shownState = -1;
    // A scene without an event system could never close the ad.
    if (!EventSystem::current()) {
        // An event system already on this object is kept, so repeated opens do not stack up more
        // of them.
        if (!GetComponent<EventSystem>()) gameObject()->AddComponent<EventSystem>();
    }
    if (GameObject* panel = _panel.Get()) panel->SetActive(true);
    Refresh();
}

void HouseAdOverlay::PressClose() {
    if (!_open) return;
    // An interstitial must run out first. A rewarded ad may be left early, and then `earned` tells
    // the service whether the reward is due.
    if (_kind == AdKind::Interstitial && _remaining > 0) return;
    const bool earned = rewardReady();
    // Cleared before the service is told, so another press arriving during OnClosed stops at the
    // first check.
    _open = false;
    if (GameObject* panel = _panel.Get()) panel->SetActive(false);
    // The service may be gone (the app is shutting down); then nobody is listening.
    if (HouseAdService* service = _link ? _link->service : nullptr) service->OnClosed(_kind, _unit, earned);
}

void HouseAdOverlay::Update() {
    if (_open && _remaining > 0) {
        // Unscaled time keeps the countdown running while the game's time scale is zero. The last
        // step usually overshoots, so the rest is clamped to exactly 0, which Refresh takes as
        // done.
        _remaining -= Time::unscaledDeltaTime();
        if (_remaining < 0) _remaining = 0;
    }
    if (_open) Refresh();
    if (HouseAdService* service = _link ? _link->service : nullptr) service->Tick();
}

void HouseAdOverlay::Refresh() {
    const bool done = _remaining <= 0;
    // Frame steps add up with a little drift; 10 s into a 15 s count shows 5, not 6.
    const int seconds = std::max(0, static_cast<int>(std::ceil(_remaining - 0.001f)));
    // 0 and 1 are an interstitial waiting and done, 2 and 3 a rewarded ad waiting and done.
    const int state = (_kind == AdKind::Rewarded ? 2 : 0) + (done ? 1 : 0);
    // Both values are compared because they can change on different frames: with 0.0005 s left the
    // count already shows 0 but the ad is not done, and the button must still change on the next
    // frame.
    if (seconds == _shownSeconds && state == _shownState) return;
    _shownSeconds = seconds;
    if (Text* t = _countdownText.Get()) t->SetText(std::to_string(seconds));
    if (GameObject* timer = _timer.Get()) timer->SetActive(!done);
    // A plain tick, such as 14 to 13, ends here, so sprites and localized texts are fetched only
    // when the state changes.
    if (state == _shownState) return;
    _shownState = state;

    ButtonLook look;
    std::string label, hint;
    if (_kind == AdKind::Rewarded) {
        look = done ? ButtonLook::Collect : ButtonLook::Leave;
        label = Localization::Get(done ? "ads_house_collect" : "ads_house_close");
        hint = Localization::Get(done ? "ads_house_hint_earned" : "ads_house_hint_reward");
    } else {
        look = done ? ButtonLook::Close : ButtonLook::Waiting;
        label = Localization::Get("ads_house_close");
        hint = Localization::Get("ads_house_hint_interstitial");
    }
    if (Image* img = _closeImage.Get()) {
        img->sprite = Sprite::Load(ButtonSprite(look));
        HouseAdSlice(img, HouseAdLook().buttonBorder);
    }
    // Matches the check in PressClose: only an interstitial still counting down refuses the press.
    if (Button* b = _closeBtn.Get()) b->interactable = _kind == AdKind::Rewarded || done;
    if (Text* t = _closeLabel.Get()) t->SetText(label);
    if (Text* t = _closeLabelShadow.Get()) {
        t->SetText(label);
        t->SetColor(ButtonShade(look));
    }
    if (Text* t = _hintText.Get()) t->SetText(hint);
}

} // namespace tn
