#pragma once
// One sliding switch for a sound setting: a coloured track, a knob that slides along it and an
// "On" or "Off" label. Set up two frames after Init (when the layout has its sizes), from the
// sound manager's switches; a press flips the setting (music starts or stops at once) and the
// track and knob slide to the new state in 0.4 s, whatever the game's time scale.
//
// The knob sits in the track's right edge (anchor and pivot x = 1) and inside the track, as far
// from its ends as from its top and bottom: on at -inset (the right end), off at knob + inset -
// track (the left end), the inset being half of what the track is taller than the knob.
#include "core/Event.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "core/RectTransform.h"
#include "routine/Routine.h"
#include "support/eOnOffType.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

class SoundManager;

class OnOffUI : public tn::Component {
public:
    static constexpr float _duration = 0.4f;

    // --- Fields, in their declared order (set by the template) ---
    // Set by the template from the theme; neutral until then.
    tn::Color _onColor_bg = tn::Color::white();
    tn::Color _offColor_bg = tn::Color::white();
    tn::Ref<tn::Button> _onOffBtn;
    tn::Ref<tn::Image> _fillImage;  // the coloured track
    tn::Ref<tn::Image> _moveImg;    // the sliding knob
    tn::Ref<tn::Text> _onText;
    tn::Ref<tn::Text> _offText;
    tn::Ref<tn::RectTransform> _start;  // the track's left and right ends (layout only)
    tn::Ref<tn::RectTransform> _end;
    eOnOffType _type = eOnOffType::Bgm;
    bool isOn = true;
    float onPointX = 0;
    float offPointX = 0;

private:
    tn::Ref<SoundManager> sm;

public:
    // Remembers the type; the state, the look and the press are set up two frames later.
    void Init(eOnOffType type);
    // Flips `isOn` and which label shows.
    void Set();

    // --- Inspection (tests, the driver) ---
    // The set-up of Init has run.
    bool IsReady() const { return _ready; }

private:
    tn::Routine CoSetUp();
    void OnClick();
    void ShowLabels();
    tn::Color ColorOf(bool on) const { return on ? _onColor_bg : _offColor_bg; }
    float PointOf(bool on) const { return on ? onPointX : offPointX; }
    tn::RectTransform* Knob() const;
    tn::RectTransform* Track() const;

    bool _ready = false;
    tn::Subscription _onClick;
};
