/*
 * Makes the shared popup frame and the styled pieces that go into it. Setup in the header calls
 * Build for the object tree, sets the title, adds the popup component and then calls Wire, which
 * connects the frame to that component. The helpers for buttons, body text and hint pills work on
 * any parent and return the component that the caller goes on to adjust. Nearly all sizes and
 * colours come from Theme, so a change there reaches every popup built this way.
 */
#include "templates/popups/PopupLook.h"

#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "render/Sprite.h"
#include "support/Util.h"
#include "templates/popups/PopupTemplates.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <fmt/format.h>

using namespace tn;

namespace {

// The border counts only for sliced images and is stored on the loaded sprite itself, so users of
// one sprite object should agree on it. If loading fails, the image is still added, without a
// sprite.
Image* AddImage(GameObject* go, const std::string& sprite, SpriteBorder border, bool sliced) {
    auto* img = go->AddComponent<Image>();
    img->sprite = Sprite::Load(sprite);
    if (img->sprite && sliced) img->sprite->border = border;
    img->type = sliced ? ImageType::Sliced : ImageType::Simple;
    return img;
}

// Has to match ButtonDark below: a new colour needs a case in both. The return after the switch
// gives green for a value outside the enum, and leaving out a default lets compilers warn about a
// missing case.
const char* ButtonSprite(PopupLook::ButtonColor color) {
    switch (color) {
    case PopupLook::ButtonColor::Green: return "Sprites/Popup/ButtonGreen";
    case PopupLook::ButtonColor::Blue: return "Sprites/Popup/ButtonBlue";
    case PopupLook::ButtonColor::Red: return "Sprites/Popup/ButtonRed";
    }
    return "Sprites/Popup/ButtonGreen";
}

Color ButtonDark(PopupLook::ButtonColor color) {
    switch (color) {
    case PopupLook::ButtonColor::Green: return Theme::GreenDark;
    case PopupLook::ButtonColor::Blue: return Theme::BlueDark;
    case PopupLook::ButtonColor::Red: return Theme::StopDark;
    }
    return Theme::GreenDark;
}

} // namespace

// Outline, shadow and shrink limit are worked out from fontSize at this moment. To change the size
// and have them follow, call this again instead of setting the font size alone.
void PopupLook::StyleOnColor(Text* text, float fontSize, Color outline) {
    text->SetFontSize(fontSize);
    text->SetDisplayFace(true);
    text->SetColor(Theme::White);
    text->SetOutline(outline, fontSize * Theme::OutlineShare);
    text->SetShadow(Theme::TextShadow, {0, -fontSize * Theme::PopupShadowDropShare});
    text->SetAlignment(Alignment::MiddleCenter);
    text->SetShrinkToFit(fontSize * Theme::PopupShrinkShare);  // long titles and labels stay on their ribbon
}

// Children are created from back to front: backdrop, then panel, and inside the panel the ribbon,
// the title and the close button. Changing that order changes what covers what.
PopupLook::Frame PopupLook::Build(const std::string& name, Transform* parent, Vector2 panelSize) {
    Frame f;
    f.root = GameObject::CreateUI(name, parent);
    f.root->rectTransform()->Stretch();
    auto* group = f.root->AddComponent<CanvasGroup>();
    group->SetAlpha(0);
    group->interactable = false;
    // A closed popup must not block, or its invisible backdrop would take the touches meant for
    // the screen below.
    group->blocksRaycasts = false;

    // The dimmed screen behind the panel takes every touch while the popup blocks.
    GameObject* backdrop = GameObject::CreateUI("Backdrop", f.root->transform());
    backdrop->rectTransform()->Stretch();
    backdrop->AddComponent<Image>()->SetColor(Theme::Dim);

    // The panel carries the popup's name too, so "<popup>/<field>" addresses what it holds.
    GameObject* panel = GameObject::CreateUI(name, f.root->transform());
    panel->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, Theme::PopupPanelLift}, panelSize);
    AddImage(panel, "Sprites/Popup/Panel", {64, 64, 64, 64}, true);
    f.container = panel->transform();

    GameObject* ribbon = GameObject::CreateUI("Ribbon", panel->transform());
    // Anchored to the middle of the panel's top edge with its centre 4 above it, so about half of
    // the ribbon stands out over the panel.
    ribbon->rectTransform()->SetAnchoredRect({0.5f, 1}, {0, 4}, Theme::PopupRibbonSize);
    Image* ribbonImage = AddImage(ribbon, "Sprites/Popup/Ribbon", {60, 30, 60, 30}, true);
    ribbonImage->raycastTarget = false;
    // A child of the panel, not of the ribbon, so it can be addressed directly under the popup's
    // name. Its centre is 10 units above the ribbon's.
    GameObject* title = GameObject::CreateUI("titleText", panel->transform());
    title->rectTransform()->SetAnchoredRect({0.5f, 1}, {0, 14}, Theme::PopupTitleBoxSize);
    f.title = title->AddComponent<Text>();
    StyleOnColor(f.title, Theme::TitleSize, Theme::WoodDark);

    GameObject* exit = GameObject::CreateUI("exitBtn", panel->transform());
    // The offsets are negative because they run inward from the panel's upper right corner.
    exit->rectTransform()->SetAnchoredRect({1, 1}, {-Theme::PopupCloseInset, -Theme::PopupCloseInset},
                                           {Theme::CloseButtonSize, Theme::CloseButtonSize});
    AddImage(exit, "Sprites/Popup/CloseButton", {}, false);
    f.exitBtn = exit->AddComponent<Button>();
    return f;
}

// The label fills the button less its insets and takes an outline in the dark shade of the
// button's colour. Pass null for label when it needs no further change.
Button* PopupLook::AddButton(Transform* panel, const std::string& name, ButtonColor color, Vector2 position, Vector2 size,
                             Text** label, const std::string& labelName) {
    GameObject* go = GameObject::CreateUI(name, panel);
    go->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, position, size);
    AddImage(go, ButtonSprite(color), {56, 40, 56, 40}, true);
    auto* button = go->AddComponent<Button>();
    GameObject* textGo = GameObject::CreateUI(labelName, go->transform());
    textGo->rectTransform()->Stretch(20, 22, 20, 12);  // above the button's darker base
    Text* text = textGo->AddComponent<Text>();
    StyleOnColor(text, Theme::ButtonTextSize, ButtonDark(color));
    if (label) *label = text;
    return button;
}

Text* PopupLook::AddBody(Transform* panel, const std::string& name, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, panel);
    go->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, position, size);
    Text* text = go->AddComponent<Text>();
    text->SetFontSize(Theme::BodySize);
    text->SetColor(Theme::Ink);
    text->SetWrap(true);
    text->SetLineSpacing(1.15f);
    text->SetAlignment(Alignment::MiddleCenter);
    return text;
}

Vector2 PopupLook::BottomButtonSize(Vector2 panelSize) { return {panelSize.x - 2 * Theme::PopupSideMargin, Theme::ButtonHeight}; }

// Measured from the panel's centre. For a panel 1300 high the bottom edge is at -650, and the
// button's centre is the margin plus half a button height above that.
Vector2 PopupLook::BottomButtonPosition(Vector2 panelSize) {
    return {0, -panelSize.y / 2 + Theme::PopupBottomMargin + Theme::ButtonHeight / 2};
}

std::string PopupLook::TitleText(const std::string& name) {
    return Util::GetText_Localized(PopupTemplates::TitleKey(name));
}

// Needs the component already on the root. A frame without a close button keeps the object, only
// inactive, so frame.exitBtn stays valid. Without a scale container the panel does not grow in.
void PopupLook::Wire(PopupScreen* popup, const Frame& frame, int layer, Options options) {
    popup->layer = layer;
    if (options.panelGrowsIn) popup->SetScaleContainer(frame.container);
    if (options.closeButton) popup->SetExitButton(frame.exitBtn);
    else frame.exitBtn->gameObject()->SetActive(false);
}

std::string PopupLook::PriceText(int coins, float fontSize) {
    // Adding 0.5 before the cast rounds to the nearest whole size, so 43.6 gives 44 where the cast
    // alone would give 43. The size tag is closed before the amount, which keeps the label's own
    // size.
    return fmt::format("<size={}><sprite=0></size>{}", static_cast<int>(fontSize * Theme::PriceCoinShare + 0.5f), coins);
}

// Returns the text, whose parent is the pill, so a caller can change its insets to make room for
// an icon. Neither of the two takes touches, so a press goes through to what lies behind.
Text* PopupLook::AddHintPill(Transform* parent, const std::string& name, Vector2 position, Vector2 size) {
    GameObject* pill = GameObject::CreateUI(name + "Pill", parent);
    pill->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, position, size);
    Image* img = AddImage(pill, "Sprites/Popup/Panel", {48, 48, 48, 48}, true);
    img->raycastTarget = false;
    GameObject* go = GameObject::CreateUI(name, pill->transform());
    go->rectTransform()->Stretch(28, 6, 28, 6);
    Text* text = go->AddComponent<Text>();
    text->SetFontSize(Theme::BodySize);
    text->SetDisplayFace(true);
    text->SetColor(Theme::Ink);
    text->SetAlignment(Alignment::MiddleCenter);
    text->SetShrinkToFit(Theme::BodySize * Theme::PopupShrinkShare);
    text->raycastTarget = false;
    return text;
}
