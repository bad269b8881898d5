/*
 * Builds the pause popup: a line of text, two switch rows and two stacked buttons in the shared
 * frame. PauseSwitchRow makes each row and returns just its switch, since the label beside it
 * never changes after the build. Build then gives the switches and buttons to InterruptionPopup,
 * which does the actual work; no switch state or button action is set here.
 */
#include "templates/popups/InterruptionTemplate.h"
#include "templates/Theme.h"

#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "core/World.h"
#include "ingame/InterruptionPopup.h"
#include "support/OnOffUI.h"
#include "support/Util.h"
#include "templates/SettingTemplate.h"
#include "templates/popups/PopupLook.h"
#include "templates/popups/PopupTemplates.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

using namespace tn;

namespace {

constexpr Vector2 kPausePanel{900, 960};
constexpr float kPauseLineY = 300;
constexpr float kPauseMusicY = 150;
constexpr float kPauseEffectsY = 0;
// The label spans -330 to 110 around this centre, and its text is aligned left, so both rows start
// at the same x however long their words are.
constexpr float kPauseLabelX = -110;
constexpr Vector2 kPauseLabelSize{440, 100};
constexpr float kPauseSwitchX = 230;
constexpr float kPauseButtonGap = 170;  // continue sits this far above quit

// `name` goes to the switch itself, and the label gets it with "Label" added, so "bgmOnOffUI"
// stands beside "bgmOnOffUILabel". Both are placed from the panel's centre at the same `y`, which
// keeps them on one line.
OnOffUI* PauseSwitchRow(Transform* panel, const std::string& name, const std::string& labelKey, float y) {
    GameObject* labelGo = GameObject::CreateUI(name + "Label", panel);
    labelGo->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {kPauseLabelX, y}, kPauseLabelSize);
    Text* label = labelGo->AddComponent<Text>();
    label->SetText(Util::GetText_Localized(labelKey));
    label->SetFontSize(50);
    label->SetDisplayFace(true);
    label->SetColor(Theme::Ink);
    label->SetAlignment(Alignment::MiddleLeft);
    return SettingTemplate::BuildOnOff(panel, name, {kPauseSwitchX, y}, "popup_interruption_on", "popup_interruption_off");
}

} // namespace

GameObject* InterruptionTemplate::Build(const std::string& name, int layer, Transform* parent) {
    BuildScope scope;
    // The popup's fields are set before its creation step, as in a saved template.
    auto [f, popup] = PopupLook::Setup<InterruptionPopup>(name, layer, parent, kPausePanel);
    popup->normalColor = Theme::Green;
    popup->disabledColor = Theme::Grey;
    Transform* panel = f.container;
    Text* line = PopupLook::AddBody(panel, "descText", {0, kPauseLineY}, {kPausePanel.x - 140, 130});
    line->SetText(Util::GetText_Localized(PopupTemplates::LineKey(name)));

    OnOffUI* music = PauseSwitchRow(panel, "bgmOnOffUI", "popup_interruption_music", kPauseMusicY);
    OnOffUI* effects = PauseSwitchRow(panel, "sfxOnOffUI", "popup_interruption_effects", kPauseEffectsY);

    // Both buttons take their size and place from the panel's size: quit gets the usual bottom
    // spot, and continue is placed relative to it, so the pair moves together when the panel
    // changes.
    const Vector2 size = PopupLook::BottomButtonSize(kPausePanel);
    const Vector2 quitAt = PopupLook::BottomButtonPosition(kPausePanel);
    // AddButton returns the button and passes its label back through this pointer, so the text can
    // be set only after the call.
    Text* continueLabel = nullptr;
    Button* continueBtn = PopupLook::AddButton(panel, "continueBtn", PopupLook::ButtonColor::Green,
                                               {quitAt.x, quitAt.y + kPauseButtonGap}, size, &continueLabel);
    continueLabel->SetText(Util::GetText_Localized("public_word_continue"));
    Text* quitLabel = nullptr;
    Button* quitBtn = PopupLook::AddButton(panel, "quitBtn", PopupLook::ButtonColor::Red, quitAt, size, &quitLabel);
    quitLabel->SetText(Util::GetText_Localized("popup_interruption_quit"));

    popup->bgmOnOffUI = music;
    popup->sfxOnOffUI = effects;
    popup->continueBtn = continueBtn;
    popup->quitBtn = quitBtn;
    return f.root;
}
