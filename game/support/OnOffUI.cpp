#include "support/OnOffUI.h"

#include "core/GameObject.h"
#include "core/SceneManager.h"
#include "support/SoundManager.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

#include <algorithm>

using namespace tn;

void OnOffUI::Init(eOnOffType type) {
    sm = SoundManager::Instance();
    _type = type;
    StartRoutine(CoSetUp());
}

RectTransform* OnOffUI::Knob() const {
    Image* knob = _moveImg.Get();
    return knob ? knob->gameObject()->rectTransform() : nullptr;
}

RectTransform* OnOffUI::Track() const {
    Image* track = _fillImage.Get();
    return track ? track->gameObject()->rectTransform() : nullptr;
}

// Frames rather than seconds: the pause popup sets this up while the game's time stands still.
Routine OnOffUI::CoSetUp() {
    co_await NextFrame();
    co_await NextFrame();
    if (SoundManager* s = sm.Get()) {
        if (_type == eOnOffType::Bgm) isOn = s->gameData.isBgmOn;
        else if (_type == eOnOffType::Sfx) isOn = s->gameData.isSfxOn;
    }
    RectTransform* knob = Knob();
    RectTransform* track = Track();
    const float knobWidth = knob ? knob->size().x : 0.0f;
    const float trackWidth = track ? track->size().x : 0.0f;
    const float inset = (knob && track) ? std::max(0.0f, (track->size().y - knob->size().y) / 2) : 0.0f;
    // On is to the right, as on every switch a player knows.
    onPointX = -inset;
    offPointX = knobWidth + inset - trackWidth;
    if (knob) knob->SetAnchoredPosition({PointOf(isOn), knob->anchoredPosition().y});
    if (Image* fill = _fillImage.Get()) fill->SetColor(ColorOf(isOn));
    ShowLabels();

    if (Button* b = _onOffBtn.Get(); b && !_onClick.IsActive()) {
        Ref<OnOffUI> self = this;
        _onClick = b->onClick.Subscribe([self] {
            if (OnOffUI* s = self.Get()) s->OnClick();
        });
    }
    _ready = true;
}

void OnOffUI::OnClick() {
    if (SoundManager* s = sm.Get()) {
        if (_type == eOnOffType::Sfx) {
            s->gameData.isSfxOn = !s->gameData.isSfxOn;
        } else if (_type == eOnOffType::Bgm) {
            // The flag must flip before Play, which reads it to decide between starting and
            // stopping the music.
            s->gameData.isBgmOn = !s->gameData.isBgmOn;
            // Starts the music, or stops it now that it is off.
            s->Play(SceneManager::activeSceneName() == "Lobby" ? "LobbyBgm" : "InGameBgm");
        }
    }
    // The slides need the coming state, since isOn itself changes only in Set() at the end.
    const bool next = !isOn;
    // A press during the slide starts the next slide from where the knob is.
    if (Image* fill = _fillImage.Get()) {
        // Without this the old and new tween would both write the colour.
        TweenManager::KillTarget(fill);
        Tweens::Recolor(fill, ColorOf(next), _duration).SetUpdate(true);
    }
    if (RectTransform* knob = Knob()) {
        TweenManager::KillTarget(knob);
        Tweens::MoveAnchoredX(knob, PointOf(next), _duration).SetUpdate(true);
    }
    Set();
}

void OnOffUI::Set() {
    isOn = !isOn;
    ShowLabels();
}

void OnOffUI::ShowLabels() {
    if (Text* t = _onText.Get()) t->gameObject()->SetActive(isOn);
    if (Text* t = _offText.Get()) t->gameObject()->SetActive(!isOn);
}
