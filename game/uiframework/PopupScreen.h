#pragma once
// The base of every dialog: a panel with a canvas group that opens with a scale-and-fade, blocks
// touches to what lies beneath while open, and runs a one-shot callback once it has closed.
// States: closed -> opening (ScreenOn(true), count +1) -> open -> closing (ScreenOn(false))
// -> closed (count -1, OnClose, the callback). Requests that arrive while an animation runs are
// ignored. The open/close animation runs on unscaled time, so popups work while the game is stopped.
#include "core/Component.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"

namespace tn {
class Tween;
}

#include <cstdint>
#include <functional>

class PopupScreen : public tn::Component {
public:
    // Creation order among the scene's popups (higher = created later = drawn above). Set in the template.
    int32_t layer = 0;
    // Runs once when the popup has finished closing, then is cleared. Assign or combine before opening.
    std::function<void()> callback;

    // Opens (true) or closes the popup with an animation of `fadeTime` seconds; 0 closes at once.
    // Ignored while an animation runs, and an open request is ignored while the popup shows.
    void ScreenOn(bool on, float fadeTime);
    // Fades the panel out (false) or back to the alpha it had, without changing whether it is open,
    // its touch blocking or the popup count. Game time.
    void FadeOnly(bool on, float fadeTime);
    // One-time set-up, run just before the first opening.
    virtual void Init() = 0;

    // --- Template wiring (the builders set these before the creation step runs) ---
    void SetScaleContainer(tn::Transform* container) { scaleContainer = container; }
    void SetExitButton(tn::Button* button) { exitBtn = button; }

    // --- Inspection (the scene manager, the driver, tests) ---
    // Open, opening or still closing: interactable, or not yet faded out.
    bool IsShown() const;
    // An open, close or fade animation runs.
    bool IsFading() const { return isFading; }
    // Order stamp of the latest opening (0: never opened); later openings have larger stamps.
    uint64_t OpenedOrder() const { return _openedOrder; }
    tn::CanvasGroup* CanvasGroupOf() const { return cvsGroup.Get(); }
    tn::Button* ExitButton() const { return exitBtn.Get(); }
    // Completes the running open/close animation of the panel and its scale container at once
    // (with its end-of-animation handling); nothing when none runs.
    void FinishAnimation();

protected:
    tn::Ref<tn::Transform> scaleContainer;  // optional child scaled 0 -> 1 on open, back on close
    float fadeDuration = 0.5f;              // seconds of the running animation; each ScreenOn sets it
    tn::Ref<tn::Button> exitBtn;            // optional close button
    tn::Ref<tn::CanvasGroup> cvsGroup;      // the panel's canvas group, fetched at creation
    bool isFading = false;                  // an open, close or fade animation runs

private:
    bool isInitCompleted = false;

protected:
    bool isOpeningPopup = false;  // the open/close animation of DoScreeOn runs

private:
    float ownAlpha = 0;  // alpha remembered by FadeOnly while faded out

protected:
    // Creation step: fetch the canvas group and hook the close button. Subclasses run this first.
    void Awake() override;
    // Run at every opening (empty here).
    virtual void OnPopup() {}
    // Run when a closing animation ends: the one-shot callback.
    virtual void OnClose();
    // The open/close animation and the count bookkeeping. Subclasses that replace it keep the
    // bookkeeping: +1 at the start of an opening; -1, touch release and OnClose() at the end of a closing.
    virtual void DoScreeOn(bool on);
    // The bookkeeping of an opening or closing around an alpha animation to 1 (`on`) or 0 over
    // `fadeDuration`, on unscaled time: for DoScreeOn and for the subclasses that replace it.
    // Claims the flags, counts an opening, and at the end counts a closing and runs OnClose().
    tn::Tween& FadeForScreenOn(bool on);

private:
    uint64_t _openedOrder = 0;
    static inline uint64_t _openings = 0;
};
