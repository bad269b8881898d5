#include "driver/PlayerWait.h"

#include "core/GameObject.h"
#include "core/Transform.h"
#include "ingame/InGameUIManager.h"
#include "ingame/Tutorial.h"
#include "tween/TweenManager.h"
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

} // namespace

std::string PlayerWait::Reason() { return PlayerWaitLessonWaiting() ? "lesson" : ""; }

std::optional<Vector2> PlayerWait::LessonFingerScreenPoint() {
    if (!PlayerWaitLessonWaiting()) return std::nullopt;
    // The overlay draws in screen space: the finger's position is its window pixel.
    const Vector3 p = Tutorial::Self->fingerAnimObj->transform()->position();
    return Vector2{p.x, p.y};
}
