/*
 * Joins one bottom-bar button to its page action and switches its highlight object and label look
 * together.
 */
#include "lobby/SwipeBtn.h"

#include "support/SoundManager.h"

void SwipeBtn::Set(std::function<void()> btnOnClickAction) {
    tn::Button* button = swipeBtn.Get();
    if (!button) return;
    // Assigning the subscription drops the earlier one, so calling Set twice still gives one sound
    // and one action per tap.
    _onClick = button->onClick.Subscribe([action = std::move(btnOnClickAction)] {
        SoundManager::PlaySound(SOUND);
        if (action) action();
    });
}

void SwipeBtn::SetFocused(bool on) {
    if (tn::GameObject* bg = focuesdBg.Get(); bg && bg->activeSelf() != on) bg->SetActive(on);
    ApplyLabelLook(on);
}

void SwipeBtn::ApplyLabelLook(bool focused) {
    tn::Text* text = label.Get();
    if (!text) return;
    const LabelLook& look = focused ? focusedLabelLook : labelLook;
    text->SetColor(look.color);
    text->SetOutline(look.outline, look.outlineWidth);
    // The shadow scales with the text: font size 50 gives a y offset of -3.
    text->SetShadow(look.shadow, {0, -text->fontSize() * 0.06f});
}

bool SwipeBtn::IsFocused() const {
    const tn::GameObject* bg = focuesdBg.Get();
    return bg && bg->activeSelf();
}
