/*
 * Sums the rate of each frame, time scale over frame time, and shows the mean when the interval
 * runs out, then starts the next one. OnEnable restarts only the countdown; accum and frames carry
 * on.
 */
#include "support/Fps.h"

#include "core/Time.h"

#include <fmt/format.h>

using namespace tn;

void Fps::OnEnable() { timeleft = updateInterval; }

void Fps::Update() {
    const float dt = Time::deltaTime();
    timeleft -= dt;
    // A stopped game time has no rate to add.
    if (dt > 0) accum += Time::timeScale() / dt;
    ++frames;
    if (timeleft > 0) return;
    const float average = frames > 0 ? accum / static_cast<float>(frames) : 0.0f;
    if (label_fps) {
        label_fps->SetText(fmt::format("{:.2f} FPS", average));
        label_fps->SetColor(average < 30 ? Color(1, 0.92156863f, 0.015686275f) : Color(0, 1, 0));
    }
    accum = 0;
    frames = 0;
    timeleft = updateInterval;
}
