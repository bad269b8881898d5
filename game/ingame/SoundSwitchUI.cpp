/*
 * Flips the music or effects flag in SoundManager's gameData and paints the switch from it. That
 * flag is the single state: Refresh reads it back through IsOn instead of keeping a copy here, so
 * a Refresh also picks up a change made elsewhere.
 */
#include "ingame/SoundSwitchUI.h"

#include "support/SoundManager.h"
#include "support/Util.h"

using namespace tn;

void SoundSwitchUI::Set(AudioType type, Color onColor, Color offColor) {
    _type = type;
    _onColor = onColor;
    _offColor = offColor;
    // Set may run again with new colours; the active check keeps a second click handler out, which
    // would flip the flag twice per press.
    if (Button* b = btn.Get(); b && !_onClick.IsActive()) {
        Ref<SoundSwitchUI> self = this;
        _onClick = b->onClick.Subscribe([self] {
            if (SoundSwitchUI* s = self.Get()) s->Toggle();
        });
    }
    Refresh();
}

bool SoundSwitchUI::IsOn() const {
    const SoundManager* sound = SoundManager::Instance();
    // Without a sound manager the switch reads as off.
    if (!sound) return false;
    return _type == AudioType::BGM ? sound->gameData.isBgmOn : sound->gameData.isSfxOn;
}

void SoundSwitchUI::Toggle() {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    if (_type == AudioType::BGM) {
        sound->gameData.isBgmOn = !sound->gameData.isBgmOn;
        // The scene's music: starts again when on, stops when off.
        sound->Play(SoundManager::GetAudioName());
    } else {
        sound->gameData.isSfxOn = !sound->gameData.isSfxOn;
    }
    // Heard only when effects are (now) on.
    SoundManager::PlaySound("Button");
    Refresh();
}

void SoundSwitchUI::Refresh() {
    const bool on = IsOn();
    if (Image* img = background.Get()) img->SetColor(on ? _onColor : _offColor);
    if (Text* t = stateText.Get()) t->SetText(Util::GetText_Localized(on ? "popup_interruption_on" : "popup_interruption_off"));
}
