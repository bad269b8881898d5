/*
 * Builds the lobby's settings page: a centred panel with a ribbon, three trays (sound, links,
 * cloud) and a version line, wired into the fields of a SettingUI. Build places the trays, and
 * small helpers fill them with switch rows and icon buttons whose positions count from their
 * tray's centre. BuildOnOff makes the switch itself and can be used on its own under another
 * parent. A switch is built showing "on", with knob, colour and label agreeing, and its OnOffUI
 * holds the parts needed to change that.
 */
#include "templates/SettingTemplate.h"

#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "lobby/SettingUI.h"
#include "render/Sprite.h"
#include "support/OnOffUI.h"
#include "support/Util.h"
#include "templates/TemplateKit.h"
#include "templates/Theme.h"
#include "templates/popups/PopupLook.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

using namespace tn;

namespace {


// Heights below count from the panel's centre, so its edges lie at y 620 and -620.
constexpr Vector2 kSettingPanel{940, 1240};
constexpr float kSettingCardWidth = 840;
constexpr float kSettingSwitchFont = 40;
constexpr float kSettingHeaderFont = 44;
constexpr float kSettingRowFont = 50;
constexpr Vector2 kSettingButton{380, 140};
// Buttons 380 wide at -205 and 205 leave 30 between them and 25 to each side of an 840 wide tray.
constexpr float kSettingButtonX = 205;  // the two buttons of a tray, either side of its centre
constexpr float kSettingIcon = 92;

// Where the trays sit in the panel (centre y and height).
constexpr float kSettingSoundY = 345, kSettingSoundH = 400;
// Spans -115 to 135, just under the sound tray, which ends at 145. Changing one tray's height
// means checking its neighbours.
constexpr float kSettingLinksY = 10, kSettingLinksH = 250;
// Spans -490 to -160, which leaves room for the version line centred at -555.
constexpr float kSettingCloudY = -325, kSettingCloudH = 330;
constexpr float kSettingVersionY = -555;
constexpr float kSettingRowStep = 140;  // between the two switch rows

std::string SettingSprite(const char* name) { return std::string(SettingTemplate::SPRITES) + name; }

Text* SettingInk(GameObject* go, const std::string& key, float fontSize, Alignment alignment, Color color = Theme::Ink) {
    auto* text = go->AddComponent<Text>();
    // An empty key leaves the text unset, for a label whose words are not a localised string, such
    // as the version number.
    if (!key.empty()) text->SetText(Util::GetText_Localized(key));
    text->SetFontSize(fontSize);
    text->SetDisplayFace(true);
    text->SetColor(color);
    text->SetAlignment(alignment);
    text->SetShrinkToFit(fontSize * 0.6f);
    text->raycastTarget = false;
    return text;
}

// Returns the tray's transform as the parent for its contents. The header takes the strip from 14
// to 74 below the tray's top edge, so contents have to start lower.
Transform* SettingCard(Transform* panel, const std::string& name, float y, float height, const std::string& headerKey) {
    GameObject* card = TemplateKit::CenteredBox(name, panel, {0, y}, {kSettingCardWidth, height});
    TemplateKit::Picture(card, SettingSprite("SectionCard"), {48, 48, 48, 48});
    GameObject* header = TemplateKit::Box("Header", card->transform(), {0.5f, 1}, {0, -44}, {kSettingCardWidth - 80, 60});
    SettingInk(header, headerKey, kSettingHeaderFont, Alignment::MiddleCenter, Theme::LobbyInkSoft);
    return card->transform();
}

// A switch row in the sound tray: the setting's icon and name on the left, the switch on the right.
OnOffUI* SettingSwitchRow(Transform* card, const std::string& name, const char* icon, const std::string& labelKey, float y) {
    // The icon and label carry suffixes so that the plain name stays with the switch. Across the
    // row the icon covers x -376 to -284 and the label -275 to 95, left of the switch centred at
    // 255.
    TemplateKit::Picture(TemplateKit::CenteredBox(name + "Icon", card, {-330, y}, {kSettingIcon, kSettingIcon}), SettingSprite(icon));
    SettingInk(TemplateKit::CenteredBox(name + "Label", card, {-90, y}, {370, 90}), labelKey, kSettingRowFont, Alignment::MiddleLeft);
    return SettingTemplate::BuildOnOff(card, name, {255, y}, "setting_on", "setting_off");
}

Button* SettingButton(Transform* card, const std::string& name, PopupLook::ButtonColor color, float x, float y,
                      const char* icon, const std::string& labelKey) {
    Text* label = nullptr;
    // AddButton hands its label back through the pointer, and the lines below restyle it for a
    // button with an icon.
    Button* button = PopupLook::AddButton(card, name, color, {x, y}, kSettingButton, &label);
    label->SetText(Util::GetText_Localized(labelKey));
    label->SetFontSize(46);
    label->SetShrinkToFit(30);
    // The icon is 92 wide and centred 72 from the left, so it ends at 118, exactly where the label
    // begins.
    label->gameObject()->rectTransform()->Stretch(118, 22, 16, 12);  // beside the icon
    GameObject* iconGo = TemplateKit::Box("Icon", button->gameObject()->transform(), {0, 0.5f}, {72, 8}, {kSettingIcon, kSettingIcon});
    TemplateKit::Picture(iconGo, SettingSprite(icon));
    return button;
}

} // namespace

OnOffUI* SettingTemplate::BuildOnOff(Transform* parent, const std::string& name, Vector2 position,
                                     const std::string& onKey, const std::string& offKey) {
    GameObject* root = TemplateKit::CenteredBox(name, parent, position, kSwitchTrack);
    auto* sw = root->AddComponent<OnOffUI>();

    // The press lands on a clear area a little larger than the switch, behind its pictures.
    GameObject* hit = GameObject::CreateUI("_onOffBtn", root->transform());
    // Negative insets push the area 16 units beyond the track on each side.
    hit->rectTransform()->Stretch(-16, -16, -16, -16);
    hit->AddComponent<Image>()->SetColor(Color::clear());
    sw->_onOffBtn = hit->AddComponent<Button>();

    // Both colours are stored before the track is tinted, because the tint below reads the "on"
    // colour back from the widget.
    sw->_onColor_bg = Theme::Green;
    sw->_offColor_bg = Theme::Lilac;
    GameObject* track = GameObject::CreateUI("_fillImage", root->transform());
    track->rectTransform()->Stretch();
    Image* fill = TemplateKit::Picture(track, SettingSprite("SwitchTrack"));
    fill->preserveAspect = false;
    fill->SetColor(sw->_onColor_bg);
    sw->_fillImage = fill;

    // Each label fills the part of the track the knob leaves free in its state: on, the knob rests
    // at the right end; off, at the left end.
    const float inset = (kSwitchTrack.y - kSwitchKnob) / 2;
    // The width the knob takes at its end of the track, including the gap beside it. With a track
    // 80 high and a knob of 64, for example, the inset would be 8 and this 72.
    const float covered = kSwitchKnob + inset;
    GameObject* onGo = GameObject::CreateUI("_onText", root->transform());
    onGo->rectTransform()->Stretch(14, 8, covered, 4);
    Text* on = onGo->AddComponent<Text>();
    PopupLook::StyleOnColor(on, kSettingSwitchFont, Theme::GreenDark);
    on->SetText(Util::GetText_Localized(onKey));
    on->raycastTarget = false;
    sw->_onText = on;
    GameObject* offGo = GameObject::CreateUI("_offText", root->transform());
    offGo->rectTransform()->Stretch(covered, 8, 14, 4);
    Text* off = offGo->AddComponent<Text>();
    PopupLook::StyleOnColor(off, kSettingSwitchFont, Theme::LobbyLilacDark);
    off->SetText(Util::GetText_Localized(offKey));
    off->raycastTarget = false;
    sw->_offText = off;
    // Hidden to match the "on" state the switch is built in; both labels would otherwise show
    // together.
    offGo->SetActive(false);

    GameObject* start = GameObject::CreateUI("_start", root->transform());
    // This and `_end` are marks without size, at the middle of the track's left and right ends.
    start->rectTransform()->SetAnchoredRect({0, 0.5f}, {0, 0}, {0, 0});
    sw->_start = start->rectTransform();
    GameObject* end = GameObject::CreateUI("_end", root->transform());
    end->rectTransform()->SetAnchoredRect({1, 0.5f}, {0, 0}, {0, 0});
    sw->_end = end->rectTransform();

    GameObject* knob = GameObject::CreateUI("_moveImg", root->transform());
    RectTransform* kr = knob->rectTransform();
    kr->SetAnchors({1, 0.5f}, {1, 0.5f});
    // Anchors and pivot all sit at the right middle, so the position measures from the track's
    // right end to the knob's right edge. Moving by -inset then leaves the same gap there as above
    // and below the knob.
    kr->SetPivot({1, 0.5f});
    kr->SetSizeDelta({kSwitchKnob, kSwitchKnob});
    kr->SetAnchoredPosition({-inset, 0});  // on, as a new switch starts
    sw->_moveImg = TemplateKit::Picture(knob, SettingSprite("SwitchKnob"));
    return sw;
}

SettingUI* SettingTemplate::Build(Transform* page) {
    GameObject* root = GameObject::CreateUI("SettingUI", page);
    root->rectTransform()->Stretch();
    auto* ui = root->AddComponent<SettingUI>();

    GameObject* panelGo = TemplateKit::CenteredBox("Panel", root->transform(), {0, 0}, kSettingPanel);
    TemplateKit::Picture(panelGo, "Sprites/Popup/Panel", {64, 64, 64, 64});
    Transform* panel = panelGo->transform();
    // Centred 4 above the panel's top edge, so it stands 82 above that edge and hangs 74 below it,
    // down to y 546. The sound tray starts at 545, so a taller ribbon would cover it.
    GameObject* ribbon = TemplateKit::Box("Ribbon", panel, {0.5f, 1}, {0, 4}, {660, 156});
    TemplateKit::Picture(ribbon, "Sprites/Popup/Ribbon", {60, 30, 60, 30});
    // A child of the panel made after the ribbon, so it draws over it; its centre is 10 above the
    // ribbon's.
    GameObject* title = TemplateKit::Box("titleText", panel, {0.5f, 1}, {0, 14}, {540, 110});
    Text* titleText = title->AddComponent<Text>();
    PopupLook::StyleOnColor(titleText, Theme::TitleSize, Theme::WoodDark);
    titleText->SetText(Util::GetText_Localized("setting_title"));
    titleText->raycastTarget = false;

    Transform* sound = SettingCard(panel, "soundUI", kSettingSoundY, kSettingSoundH, "setting_sound");
    ui->soundUI = sound;
    const float firstRow = 45;  // from the tray's centre, under its header
    ui->bgmOnOff = SettingSwitchRow(sound, "bgmOnOff", "IconMusic", "setting_music", firstRow);
    // The second row lands at 45 - 140 = -95, which leaves 48 between the two icons.
    ui->sfxOnOff = SettingSwitchRow(sound, "sfxOnOff", "IconEffects", "setting_effects", firstRow - kSettingRowStep);

    Transform* links = SettingCard(panel, "links", kSettingLinksY, kSettingLinksH, "setting_links");
    // At y -28 the buttons cover -98 to 42, between the header's lower edge at 51 and the tray's
    // bottom at -125.
    ui->reviewBtn = SettingButton(links, "reviewBtn", PopupLook::ButtonColor::Green, -kSettingButtonX, -28,
                                  "IconReview", "setting_review");
    ui->moveToVelmoraPageBtn = SettingButton(links, "moveToVelmoraPageBtn", PopupLook::ButtonColor::Blue,
                                             kSettingButtonX, -28, "IconVelmora", "setting_moreGames");

    Transform* cloud = SettingCard(panel, "cloud", kSettingCloudY, kSettingCloudH, "setting_cloud");
    // Covers 10 to 70 from the tray's centre, between the header ending at 91 and the buttons,
    // whose tops are at 0.
    GameObject* line = TemplateKit::CenteredBox("cloudLine", cloud, {0, 40}, {kSettingCardWidth - 80, 60});
    SettingInk(line, "setting_cloud_line", 38, Alignment::MiddleCenter);
    ui->cloudSaveBtn = SettingButton(cloud, "cloudSaveBtn", PopupLook::ButtonColor::Green, -kSettingButtonX, -70,
                                     "IconCloudSave", "setting_cloudSave");
    ui->cloudLoadBtn = SettingButton(cloud, "cloudLoadBtn", PopupLook::ButtonColor::Blue, kSettingButtonX, -70,
                                     "IconCloudLoad", "setting_cloudLoad");

    // Label and number meet at the panel's centre: this one is right-aligned and ends at x -5, the
    // number is left-aligned and starts at 5.
    SettingInk(TemplateKit::CenteredBox("versionLabel", panel, {-155, kSettingVersionY}, {300, 56}), "setting_version", 36,
               Alignment::MiddleRight, Theme::LobbyInkSoft);
    GameObject* version = TemplateKit::CenteredBox("versionText", panel, {155, kSettingVersionY}, {300, 56});
    ui->versionText = SettingInk(version, "", 36, Alignment::MiddleLeft, Theme::LobbyInkSoft);
    return ui;
}
