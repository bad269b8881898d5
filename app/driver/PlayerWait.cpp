#include "driver/PlayerWait.h"

#include "core/GameObject.h"
#include "core/Transform.h"
#include "ingame/InGameUIManager.h"
#include "ingame/Tutorial.h"
#include "core/SceneManager.h"
#include "lobby/LobbyUIManager.h"
#include "scenes/LobbyScene.h"
#include "meta/BuildMetaPopup.h"
#include "ui/Button.h"
#include "tween/TweenManager.h"

#include <algorithm>
#include "ui/CanvasGroup.h"

using namespace tn;

namespace {

bool PlayerWaitLessonWaiting() {
    Tutorial* t = Tutorial::Self.Get();
    if (!t || !t->gameObject()->activeInHierarchy()) return false;
    // The lesson holds the busy flag while it waits; an overlay left up by a stage loaded over it
    // holds nothing.
    InGameUIManager* ui = InGameUIManager::Instance();
    if (!ui || !ui->IsAnyActing()) return false;
    GameObject* finger = t->fingerAnimObj.Get();
    CanvasGroup* group = t->cvsGroup.Get();
    // The finger shows once the overlay has faded in and hides at the last step.
    if (!finger || !finger->activeInHierarchy() || !group || group->alpha() < 1.0f || !group->interactable) return false;
    if (TweenManager::IsTweening(t->transform())) return false;
    if (Transform* desc = t->descImgTrm.Get(); desc && TweenManager::IsTweening(desc)) return false;
    if (Text* text = t->descText.Get(); text && TweenManager::IsTweening(text)) return false;
    return true;
}

// True when a button below `t` can be pressed now and no button there is still moving in.
bool PlayerWaitPressableBelow(Transform* t, bool& moving) {
    if (!t || !t->gameObject()->activeInHierarchy()) return false;
    bool any = false;
    if (auto* b = t->gameObject()->GetComponent<Button>(); b && b->enabled() && !b->IsDestroying()) {
        if (TweenManager::IsTweening(t)) moving = true;
        any = b->IsInteractable();
    }
    for (Transform* child : t->children())
        if (PlayerWaitPressableBelow(child, moving)) any = true;
    return any;
}

// The lobby is held only by a popup that has settled and waits for the player's press. A flag held
// with no popup up, or a popup still presenting itself, is not a wait for the player.
bool PlayerWaitLobbyChoice() {
    // Outside the lobby the manager's accessor would search the whole scene on every call.
    if (SceneManager::activeSceneName() != LobbyScene::NAME) return false;
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    if (!lobby || !lobby->IsAnyActing() || lobby->IsAnyPopupAnimating()) return false;
    const std::vector<std::string> open = lobby->OpenPopupNames();
    if (open.empty()) return false;
    // Only the popups that hold the flag themselves while they wait: the variant choice, the
    // history's close and the room reward over it. Another popup settled while something else holds
    // the flag (a room melting away) is no wait for the player.
    const std::string& name = open.back();
    const bool holdsFlag = name == "BuildMeta" || name == LobbyUIManager::SHOW_BUILD_HISTORY ||
                           (name == "Reward" && std::find(open.begin(), open.end(), LobbyUIManager::SHOW_BUILD_HISTORY) != open.end());
    if (!holdsFlag) return false;
    PopupScreen* top = lobby->GetUI(name);
    if (!top || !top->IsShown() || top->IsFading() || TweenManager::IsTweening(top)) return false;
    const CanvasGroup* group = top->CanvasGroupOf();
    if (!group || !group->blocksRaycasts || !group->interactable || group->alpha() < 1.0f) return false;
    // The variant popup's preview pops in before the choice is worth making.
    if (auto* build = dynamic_cast<BuildMetaPopup*>(top))
        if (MetaBase* shown = build->prebuildObj.Get(); shown && TweenManager::IsTweening(shown->transform())) return false;
    bool moving = false;
    const bool pressable = PlayerWaitPressableBelow(top->transform(), moving);
    return pressable && !moving;
}

} // namespace

std::string PlayerWait::Reason() {
    if (PlayerWaitLessonWaiting()) return "lesson";
    if (PlayerWaitLobbyChoice()) return "choice";
    return "";
}

std::optional<Vector2> PlayerWait::LessonFingerScreenPoint() {
    if (!PlayerWaitLessonWaiting()) return std::nullopt;
    // The overlay draws in screen space: the finger's position is its window pixel.
    const Vector3 p = Tutorial::Self->fingerAnimObj->transform()->position();
    return Vector2{p.x, p.y};
}
