/*
 * Connects one button to a sound followed by the stored action, and keeps no focus flag of its
 * own: the highlight object's active state is what SetFocused compares with and IsFocused reports.
 */
#include "lobby/SwipeBtn.h"

#include "support/SoundManager.h"

void SwipeBtn::Set(std::function<void()> btnOnClickAction) {
    tn::Button* button = swipeBtn.Get();
    if (!button) return;
    _onClick = button->onClick.Subscribe([action = std::move(btnOnClickAction)] {
        SoundManager::PlaySound(SOUND);
        if (action) action();
    });
}

void SwipeBtn::SetFocused(bool on) {
    if (tn::GameObject* bg = focuesdBg.Get(); bg && bg->activeSelf() != on) bg->SetActive(on);
}

bool SwipeBtn::IsFocused() const {
    const tn::GameObject* bg = focuesdBg.Get();
    return bg && bg->activeSelf();
}
