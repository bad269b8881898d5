/*
 * Opens and closes a popup by animating its canvas group's alpha and, if there is one, a child's
 * scale. ScreenOn checks and claims isFading, prepares the content, and leaves the animation to
 * DoScreeOn; FadeForScreenOn then counts the popup and, when a closing ends, releases touches and
 * calls OnClose. isFading is shared with FadeOnly, so an open or close request made during its
 * fade is dropped too.
 */
#include "uiframework/PopupScreen.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "tween/Tween.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

using namespace tn;

void PopupScreen::Awake() {
    cvsGroup = GetComponent<CanvasGroup>();
    if (!cvsGroup) Log::Warning("popup '{}' has no canvas group; it cannot open", gameObject()->name);
    if (Button* exit = exitBtn.Get()) {
        Ref<PopupScreen> self = this;
        exit->onClick += [self] {
            SoundManager::PlaySound("Button");
            if (PopupScreen* p = self.Get()) p->ScreenOn(false, 0.25f);
        };
    }
}

bool PopupScreen::IsShown() const {
    const CanvasGroup* group = cvsGroup.Get();
    return group && (group->interactable || group->alpha() > 0);
}

void PopupScreen::ScreenOn(bool on, float fadeTime) {
    CanvasGroup* group = cvsGroup.Get();
    if (!group) return;  // logged at creation
    if ((on && group->alpha() > 0) || isFading) return;

    isFading = true;
    fadeDuration = fadeTime;
    if (on) {
        if (!isInitCompleted) {
            isInitCompleted = true;
            // Starts the first opening from nothing; a later one finds the 0 that the closing
            // animation left.
            if (Transform* container = scaleContainer.Get()) container->SetLocalScale({0, 0, 0});
            Init();
        }
        _openedOrder = ++_openings;
        group->interactable = true;
        // Runs while alpha is still 0, so the content is in place before it can be seen.
        OnPopup();
    } else {
        group->interactable = false;
    }
    DoScreeOn(on);
}

void PopupScreen::DoScreeOn(bool on) {
    CanvasGroup* group = cvsGroup.Get();
    if (!group) return;
    // A fade still running ends first, with its end-of-animation handling, before the flags are
    // claimed by this animation.
    TweenManager::KillTarget(group, true);

    const float target = on ? 1.0f : 0.0f;
    if (Transform* container = scaleContainer.Get()) {
        TweenManager::KillTarget(container, false);
        Tween& scale = Tweens::Scale(container, target, fadeDuration).SetEase(Ease::OutCirc).SetUpdate(true);
        if (fadeDuration <= 0) scale.Complete();
    }
    Tween& fade = FadeForScreenOn(on).SetEase(Ease::OutCirc);
    // No time at all: the popup is open or closed when this returns.
    if (fadeDuration <= 0) fade.Complete();
}

Tween& PopupScreen::FadeForScreenOn(bool on) {
    CanvasGroup* group = cvsGroup.Get();
    isFading = true;
    isOpeningPopup = true;
    if (on) {
        Util::SetPopupCount(Util::PopupCount() + 1);
        // Set at the start and released when a closing ends, so touches stay blocked through both
        // animations, although the group stops being interactable as soon as a close begins.
        group->blocksRaycasts = true;
    }
    Ref<PopupScreen> self = this;
    return Tweens::FloatValue(
               group, [group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, on ? 1.0f : 0.0f,
               fadeDuration)
        .SetUpdate(true)
        .OnComplete([self, on] {
            PopupScreen* p = self.Get();
            if (!p) return;
            // The flags are cleared before OnClose, so its callback may open this same popup
            // again; with isFading still set that request would be ignored.
            p->isFading = false;
            p->isOpeningPopup = false;
            if (on) return;
            if (CanvasGroup* g = p->cvsGroup.Get()) g->blocksRaycasts = false;
            Util::SetPopupCount(Util::PopupCount() - 1);
            p->OnClose();
        });
}

void PopupScreen::OnClose() {
    // Taken out first: the callback may assign the next one (a chain of popups).
    std::function<void()> once = std::move(callback);
    callback = nullptr;
    if (once) once();
}

void PopupScreen::FadeOnly(bool on, float fadeTime) {
    CanvasGroup* group = cvsGroup.Get();
    if (!group) return;
    isFading = true;
    float target = ownAlpha;
    if (!on) {
        // Remembers the alpha for the way back, so a fade in needs an earlier fade out: from 1 it
        // stores 1, goes to 0 and later returns to 1.
        ownAlpha = group->alpha();
        target = 0;
    }
    Ref<PopupScreen> self = this;
    Tween& fade = Tweens::FloatValue(
                      group, [group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, target, fadeTime)
                      .OnComplete([self] {
                          if (PopupScreen* p = self.Get()) p->isFading = false;
                      });
    if (fadeTime <= 0) fade.Complete();
}

void PopupScreen::FinishAnimation() {
    // The scale is finished first: ending the alpha animation can run OnClose, and a callback
    // there may open the popup again with a new scaling that must not be cut short.
    if (Transform* container = scaleContainer.Get()) TweenManager::KillTarget(container, true);
    if (CanvasGroup* group = cvsGroup.Get()) TweenManager::KillTarget(group, true);
}
