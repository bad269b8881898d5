#pragma once
// A music or sound-effects switch: a press flips SoundManager's switch for that kind of sound and
// the switch shows "On" or "Off" in its colour. Stands in for the settings' on/off switch until it
// arrives; the pause popup holds two of them.
#include "core/Component.h"
#include "core/Event.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "support/AudioSO.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

class SoundSwitchUI : public tn::Component {
public:
    tn::Ref<tn::Button> btn;
    tn::Ref<tn::Image> background;  // coloured on or off
    tn::Ref<tn::Text> stateText;    // "On" / "Off"

    // Which switch this is and the colours it shows; hooks the press once.
    void Set(AudioType type, tn::Color onColor, tn::Color offColor);
    // Flips the switch; music turned back on starts again, turned off stops.
    void Toggle();
    // Shows the switch's state as the sound manager has it.
    void Refresh();
    bool IsOn() const;
    AudioType Type() const { return _type; }

private:
    AudioType _type = AudioType::BGM;
    tn::Color _onColor{1, 1, 1, 1};
    tn::Color _offColor{0.6f, 0.6f, 0.6f, 1};
    tn::Subscription _onClick;
};
