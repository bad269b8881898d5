/*
 * Animates the gallery: a routine begun in Start fades a panel, while Update places the spinner
 * and bobber from the clock. Each target is tested for null on use, so one left unset is skipped.
 */
#include "gallery/GalleryMotion.h"

#include "core/GameObject.h"
#include "core/Time.h"

#include <cmath>
#include <fmt/format.h>

using namespace tn;

void GalleryMotion::Start() {
    // Update adds its offsets to this resting place, so it is read once, before any movement.
    if (RectTransform* b = bobber.Get()) _bobOrigin = b->anchoredPosition();
    StartRoutine(CoFade());
}

Routine GalleryMotion::CoFade() {
    // Fade out over a second, hold, fade back in, hold: forever.
    for (;;) {
        // Alpha runs from 1 down to about 0.15, where the second loop picks it up.
        for (float t = 0; t < 1; t += Time::deltaTime()) {
            if (CanvasGroup* g = fading.Get()) g->SetAlpha(1 - 0.85f * t);
            co_await NextFrame{};
        }
        co_await WaitForSeconds(0.4f);
        for (float t = 0; t < 1; t += Time::deltaTime()) {
            if (CanvasGroup* g = fading.Get()) g->SetAlpha(0.15f + 0.85f * t);
            co_await NextFrame{};
        }
        co_await WaitForSeconds(0.8f);
    }
}

void GalleryMotion::Update() {
    const float t = static_cast<float>(Time::time());
    if (RectTransform* s = spinner.Get()) s->SetLocalEulerAngles({0, 0, -t * 90.0f});
    if (RectTransform* b = bobber.Get()) {
        // Sways by bobAmplitude to either side and hops 0 to 16 units above the origin.
        b->SetAnchoredPosition({_bobOrigin.x + std::sin(t * 2.0f) * bobAmplitude, _bobOrigin.y + std::fabs(std::cos(t * 4.0f)) * 16});
        float pulse = 1 + 0.08f * std::sin(t * 8.0f);
        b->SetLocalScale({pulse, pulse, 1});
    }
}

void GalleryMotion::CountClick() {
    ++_clicks;
    if (Text* l = clickLabel.Get()) l->SetText(fmt::format("Clicks: {}", _clicks));
}
