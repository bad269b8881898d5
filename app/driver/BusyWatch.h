#pragma once
// Who holds the scene's busy flag, and a watch that says so when a hold lasts: a flag left up by a
// sequence that never ended freezes play with nothing on screen to tell why. A wait for the player
// (a lesson's tap, a choice in the lobby's building flow: PlayerWait) is not counted.
#include "core/Ref.h"

#include <nlohmann/json.hpp>

#include <cstdint>

class UIManagerBase;

class BusyWatch {
public:
    static constexpr double kWarnSeconds = 30;

    // One frame's look at the scene's flag; `unscaledDelta` is the frame's unscaled time, so a
    // paused game (time scale 0) still counts.
    void Frame(float unscaledDelta);
    // Runs a watch at the end of every frame (after the frame's routines and tweens), beside any
    // late-frame hook already there.
    static void Install();

    // The scene's UI manager, as `dump` and `idle` read it; null outside a scene with one.
    static UIManagerBase* SceneManager();
    // The flag's last writer for the driver's replies: null when no set came in this scene.
    static nlohmann::ordered_json LastWriter();

private:
    tn::Ref<UIManagerBase> _ui;
    uint64_t _hold = 0;   // the hold being counted
    double _held = 0;     // unscaled seconds of it outside waits for the player
    bool _warned = false;
};
