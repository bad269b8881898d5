/*
 * Creates the common dialog frame and the styled buttons and texts that popup builders put on it.
 * Build makes the hidden root, backdrop, panel, ribbon and close button and returns pointers to
 * the parts the caller has to wire up. AddButton and AddBody then add children to the panel,
 * placed from its centre, and the two BottomButton functions compute a rectangle in those same
 * coordinates. Texts are styled here but left without words, so the caller sets them.
 */
#include "templates/popups/PopupLook.h"

#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/Text.h"

using namespace tn;

namespace {

constexpr Color kTextDark = Color::FromRGB(0x5A3A22);
constexpr Color kWoodDark = Color::FromRGB(0x6F4A2C);
constexpr Color kGreenDark = Color::FromRGB(0x3E8A32);
constexpr Color kBlueDark = Color::FromRGB(0x2A78A8);
constexpr Color kRedDark = Color::FromRGB(0xB04848);

constexpr Vector2 kRibbonSize{660, 156};
constexpr Vector2 kTitleSize{540, 110};
constexpr float kTitleFontSize = 64;
constexpr float kCloseSize = 118;
constexpr float kCloseInset = 34;   // the button's centre from the panel's upper right corner
constexpr float kBodyFontSize = 46;
constexpr float kButtonFontSize = 58;
constexpr float kSideMargin = 70;
constexpr float kBottomMargin = 60;
// Outline about 8 % of the glyph height.
constexpr float kOutlineShare = 0.08f;

// The border is written to the loaded sprite itself and not to the image, and is ignored unless
// `sliced` is set. If the sprite did not load, the image is still added and typed, just without a
// sprite.
Image* AddImage(GameObject* go, const std::string& sprite, SpriteBorder border, bool sliced) {
    auto* img = go->AddComponent<Image>();
    img->sprite = Sprite::Load(sprite);
    if (img->sprite && sliced) img->sprite->border = border;
    img->type = sliced ? ImageType::Sliced : ImageType::Simple;
    return img;
}

// Has to be kept in step with ButtonDark: a new colour needs a case in both, or it falls back to
// green.
const char* ButtonSprite(PopupLook::ButtonColor color) {
    switch (color) {
    case PopupLook::ButtonColor::Green: return "Sprites/Popup/ButtonGreen";
    case PopupLook::ButtonColor::Blue: return "Sprites/Popup/ButtonBlue";
    case PopupLook::ButtonColor::Red: return "Sprites/Popup/ButtonRed";
    }
    // Reached only by a value outside the enum's named colours.
    return "Sprites/Popup/ButtonGreen";
}

Color ButtonDark(PopupLook::ButtonColor color) {
    switch (color) {
    case PopupLook::ButtonColor::Green: return kGreenDark;
    case PopupLook::ButtonColor::Blue: return kBlueDark;
    case PopupLook::ButtonColor::Red: return kRedDark;
    }
    return kGreenDark;
}

} // namespace

// The letters are white whatever the colour behind them; only the outline varies. Outline and
// shadow scale with the font: size 64 gives an outline of 5.12 and a shadow 3.84 below. Size,
// colour and alignment are overwritten, so set different ones after this call.
void PopupLook::StyleOnColor(Text* text, float fontSize, Color outline) {
    text->SetFontSize(fontSize);
    text->SetDisplayFace(true);
    text->SetColor(Color::white());
    text->SetOutline(outline, fontSize * kOutlineShare);
    text->SetShadow(Color{0, 0, 0, 0.25f}, {0, -fontSize * 0.06f});
    text->SetAlignment(Alignment::MiddleCenter);
}

// The backdrop is created before the panel and so comes first among the root's children, behind
// the dialog. The caller still has to add its popup component, pass it the container and the close
// button, and set the title.
PopupLook::Frame PopupLook::Build(const std::string& name, Transform* parent, Vector2 panelSize) {
    Frame f;
    f.root = GameObject::CreateUI(name, parent);
    f.root->rectTransform()->Stretch();
    auto* group = f.root->AddComponent<CanvasGroup>();
    // These three go together: the objects themselves are active, so without them a newly built
    // popup would show and catch touches at once.
    group->SetAlpha(0);
    group->interactable = false;
    group->blocksRaycasts = false;

    // The dimmed screen behind the panel takes every touch while the popup blocks.
    GameObject* backdrop = GameObject::CreateUI("Backdrop", f.root->transform());
    backdrop->rectTransform()->Stretch();
    AddImage(backdrop, "Sprites/Popup/Backdrop", {}, false);

    GameObject* panel = GameObject::CreateUI("Container", f.root->transform());
    // Sits 40 units above the screen's centre; a 660 high panel therefore spans -290 to 370.
    panel->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, 40}, panelSize);
    AddImage(panel, "Sprites/Popup/Panel", {64, 64, 64, 64}, true);
    // Ribbon and close button are children of the panel, so scaling the container takes them
    // along.
    f.container = panel->transform();

    GameObject* ribbon = GameObject::CreateUI("Ribbon", panel->transform());
    // Centred almost on the panel's top edge: of its 156 units 82 stand above and 74 cover the
    // panel, so content has to start below that.
    ribbon->rectTransform()->SetAnchoredRect({0.5f, 1}, {0, 4}, kRibbonSize);
    Image* ribbonImage = AddImage(ribbon, "Sprites/Popup/Ribbon", {60, 30, 60, 30}, true);
    // The ribbon is decoration and must not take touches from what lies behind it.
    ribbonImage->raycastTarget = false;
    GameObject* title = GameObject::CreateUI("titleText", ribbon->transform());
    title->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, 10}, kTitleSize);
    f.title = title->AddComponent<Text>();
    StyleOnColor(f.title, kTitleFontSize, kWoodDark);

    GameObject* exit = GameObject::CreateUI("exitBtn", panel->transform());
    // Half its size is 59 and the inset 34, so the button reaches 25 units past the panel's
    // corner.
    exit->rectTransform()->SetAnchoredRect({1, 1}, {-kCloseInset, -kCloseInset}, {kCloseSize, kCloseSize});
    AddImage(exit, "Sprites/Popup/CloseButton", {}, false);
    f.exitBtn = exit->AddComponent<Button>();
    return f;
}

// `position` is the button's centre measured from the panel's centre.
Button* PopupLook::AddButton(Transform* panel, const std::string& name, ButtonColor color, Vector2 position, Vector2 size,
                             Text** label, const std::string& labelName) {
    GameObject* go = GameObject::CreateUI(name, panel);
    go->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, position, size);
    AddImage(go, ButtonSprite(color), {56, 40, 56, 40}, true);
    auto* button = go->AddComponent<Button>();
    GameObject* textGo = GameObject::CreateUI(labelName, go->transform());
    textGo->rectTransform()->Stretch(20, 22, 20, 12);  // above the button's darker base
    Text* text = textGo->AddComponent<Text>();
    StyleOnColor(text, kButtonFontSize, ButtonDark(color));
    // Callers that don't need the label may pass null.
    if (label) *label = text;
    return button;
}

// Long text wraps within `size`, so the box must leave room for the longest wording.
Text* PopupLook::AddBody(Transform* panel, const std::string& name, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, panel);
    go->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, position, size);
    Text* text = go->AddComponent<Text>();
    text->SetFontSize(kBodyFontSize);
    text->SetColor(kTextDark);
    text->SetWrap(true);
    text->SetLineSpacing(1.15f);
    text->SetAlignment(Alignment::MiddleCenter);
    return text;
}

// Spans the panel less the margin on both sides: a 900 wide panel gives 760 x 150. Panels of 140
// or less would leave no width.
Vector2 PopupLook::BottomButtonSize(Vector2 panelSize) { return {panelSize.x - 2 * kSideMargin, kButtonHeight}; }

// Measured from the panel's centre, as AddButton expects. For a height of 700 that is -350 + 60 +
// 75 = -215, which puts the button's lower edge 60 above the panel's.
Vector2 PopupLook::BottomButtonPosition(Vector2 panelSize) {
    return {0, -panelSize.y / 2 + kBottomMargin + kButtonHeight / 2};
}
