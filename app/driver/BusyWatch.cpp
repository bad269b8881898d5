/*
 * Logs a warning when the scene's UI manager stays busy under one hold for kWarnSeconds, not
 * counting waits for the player. Install hooks Frame into Engine::lateUpdate, and the watch stored
 * there carries the timing between frames.
 */
#include "driver/BusyWatch.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Time.h"
#include "core/World.h"
#include "driver/PlayerWait.h"
#include "uiframework/UIManagerBase.h"

#include <functional>
#include <utility>

using namespace tn;

UIManagerBase* BusyWatch::SceneManager() { return FindObjectOfType<UIManagerBase>(); }

nlohmann::ordered_json BusyWatch::LastWriter() {
    const UIManagerBase* ui = SceneManager();
    if (!ui || ui->IsAnyActingBy().empty()) return nullptr;
    return ui->IsAnyActingBy();
}

void BusyWatch::Frame(float unscaledDelta) {
    UIManagerBase* ui = _ui.Get();
    // The scene's manager is looked up again only once the last one is going.
    if (!ui || ui->IsDestroying() || ui->gameObject()->IsDestroying()) {
        ui = SceneManager();
        _ui = ui;
        _hold = 0;  // a new scene's holds count from its own first
    }
    if (!ui || !ui->IsAnyActing()) {
        _held = 0;
        _warned = false;
        return;
    }
    // A different number means a new hold, so short holds back to back never add up to a warning.
    if (ui->IsAnyActingHold() != _hold) {
        _hold = ui->IsAnyActingHold();
        _held = 0;
        _warned = false;
    }
    // Pauses the count without clearing it.
    if (!PlayerWait::Reason().empty()) return;
    _held += unscaledDelta;
    if (_warned || _held < kWarnSeconds) return;
    _warned = true;
    Log::Warning("busy for {} s, held by {}", static_cast<int>(kWarnSeconds), ui->IsAnyActingBy());
}

void BusyWatch::Install() {
    std::function<void()> before = Engine::lateUpdate.get();
    // The closure owns the watch and is mutable because Frame changes it. The hook found earlier
    // still runs, and runs first.
    Engine::lateUpdate = [before = std::move(before), watch = BusyWatch{}]() mutable {
        if (before) before();
        watch.Frame(Time::unscaledDeltaTime());
    };
}
