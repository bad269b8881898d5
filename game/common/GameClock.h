#pragma once
// The game's wall clock: tn::Clock, except that it never runs backwards. Every timer that counts
// down by wall time (lives, unlimited lives, the coin ad's cooldown, the first-offer clock of the
// rewarded ads, the daily reset, the days of the daily bonus week) reads it, so a clock set back
// counts as no time passed: the game's time holds at the latest moment seen and runs on from there
// at real speed (the frames' unscaled time) until the wall clock passes it again, and setting the
// clock right gives nothing either. A daylight-saving change back holds it for that hour.
//
// The latest moment seen lives in the live record's lastDateTime, which the scene's UI manager
// anchors here whenever it reads the record and stamps from here, so it survives scene changes,
// saves and restarts.
#include "core/DateTime.h"

class GameClock {
public:
    // The later of the wall clock and the latest moment seen (run on by real time since); the
    // answer becomes the latest moment seen.
    static tn::DateTime Now();
    static tn::DateTime Today() { return Now().Date(); }
    static tn::DayOfWeek DayOfWeekToday() { return Now().dayOfWeek(); }

    // From now on the game's time is at least `moment`.
    static void Observe(tn::DateTime moment);
    // A record was read: its accounted moment is the latest one seen, also when this run had seen
    // a later one (another record, a test's earlier run).
    static void Anchor(tn::DateTime moment);
    // As a fresh run finds it: nothing seen yet, the wall clock as it is.
    static void Reset();
};
