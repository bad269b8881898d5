#pragma once
// The player's way through the level-end screens in tests of the level scene: press a screen's
// button through the event system (a blocked or locked button takes nothing), go on after a clear,
// give up and retry after a loss.
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "ingame/InGameUIManager.h"
#include "ui/Button.h"
#include "ui/EventSystem.h"

#include <string>

namespace levelend_steps {

// The active button called `field` at or below `root`, or null.
inline tn::Button* ButtonBelow(tn::Transform* root, const std::string& field) {
    if (!root || !root->gameObject()->activeInHierarchy()) return nullptr;
    if (root->gameObject()->name == field)
        if (auto* b = root->gameObject()->GetComponent<tn::Button>()) return b;
    for (tn::Transform* child : root->children())
        if (tn::Button* b = ButtonBelow(child, field)) return b;
    return nullptr;
}

// Presses `field` of the popup `popup` as a player would; true when the button took the press.
inline bool Press(InGameUIManager* ui, const std::string& popup, const std::string& field) {
    PopupScreen* screen = ui ? ui->GetUI(popup) : nullptr;
    tn::Button* b = screen ? ButtonBelow(screen->transform(), field) : nullptr;
    tn::EventSystem* es = tn::EventSystem::current();
    return b && b->IsInteractable() && es && es->Click(b->gameObject());
}

// Waits (at most `maxFrames`) until the button takes the press, pressing once it does; nothing is
// pressed while the scene is busy, as the player's press would do nothing then.
inline bool PressWhenReady(InGameUIManager* ui, const std::string& popup, const std::string& field,
                           int maxFrames = 1200) {
    for (int f = 0; f < maxFrames; ++f) {
        if (!ui->IsAnyActing() && !ui->IsAnyPopupAnimating() && Press(ui, popup, field)) {
            tn::Engine::Step();
            return true;
        }
        tn::Engine::Step();
    }
    return false;
}

// After a clear: the clear screen's continue, once its buttons are up (the next stage loads).
inline bool ContinueAfterClear(InGameUIManager* ui) { return PressWhenReady(ui, "LevelClear", "continueBtn"); }

// After a loss: give up on the fail screen, then retry on the last chance (the stage reloads from
// its first part and one life is spent).
inline bool RetryAfterLoss(InGameUIManager* ui) {
    return PressWhenReady(ui, "LevelFail", "stopGameBtn") && PressWhenReady(ui, "TemptAddMove", "reTryBtn");
}

} // namespace levelend_steps
