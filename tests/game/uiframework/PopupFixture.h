#pragma once
// Popups built the way their templates build them (closed: alpha 0, not interactable, not
// blocking), in virtual time; the popup count and sound observers are put back after each test.
#include "game/ResetWorld.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "uiframework/PopupScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace popuptest {

// Counts the hooks the base calls.
class CountingPopup : public PopupScreen {
public:
    int inits = 0;
    int popups = 0;
    int closes = 0;
    void Init() override { ++inits; }
    tn::Transform* ScaleContainer() const { return scaleContainer.Get(); }
    float FadeDuration() const { return fadeDuration; }
    bool IsOpeningPopup() const { return isOpeningPopup; }

protected:
    void OnPopup() override { ++popups; }
    void OnClose() override {
        ++closes;
        PopupScreen::OnClose();
    }
};

struct PopupParts {
    bool scaleContainer = false;
    bool exitButton = false;
};

// A closed popup named `name`, with the parts asked for, its creation step run.
inline CountingPopup* MakePopup(const std::string& name = "Test", PopupParts parts = {}) {
    tn::BuildScope scope;  // fields first, then the creation step
    tn::GameObject* go = tn::GameObject::CreateUI(name);
    auto* group = go->AddComponent<tn::CanvasGroup>();
    group->SetAlpha(0);
    group->interactable = false;
    group->blocksRaycasts = false;
    auto* popup = go->AddComponent<CountingPopup>();
    if (parts.scaleContainer) popup->SetScaleContainer(tn::GameObject::CreateUI("Container", go->transform())->transform());
    if (parts.exitButton) popup->SetExitButton(tn::GameObject::CreateUI("exitBtn", go->transform())->AddComponent<tn::Button>());
    return popup;
}

inline float Alpha(const PopupScreen* p) { return p->CanvasGroupOf()->alpha(); }

class PopupTest : public ::testing::Test {
protected:
    void TearDown() override {
        tn::test::ResetWorld();
    }

    // Frames of 1/60 s that cover `seconds`.
    static int FramesFor(float seconds) { return static_cast<int>(seconds * 60.0f + 0.5f); }
};

} // namespace popuptest
