#include "common/GameClock.h"

#include "common/GameStatics.h"
#include "core/Clock.h"
#include "core/Time.h"

#include <algorithm>

using namespace tn;

namespace {

struct GameClockLatest {
    bool seen = false;
    DateTime moment;          // the latest moment seen
    double realTimeAt = 0;    // Time::unscaledTime() when it was seen
};

GameClockLatest& GameClockState() {
    static GameClockLatest state;
    return state;
}

// The latest moment seen, run on by the real time since it was seen.
DateTime GameClockHeld(const GameClockLatest& s) {
    // The engine's time restarts with its context; it never runs the held moment backwards.
    const double since = std::max(0.0, Time::unscaledTime() - s.realTimeAt);
    return s.moment + TimeSpan::FromSeconds(since);
}

} // namespace

DateTime GameClock::Now() {
    GameClockLatest& s = GameClockState();
    const DateTime wall = Clock::Now();
    const DateTime now = s.seen ? std::max(wall, GameClockHeld(s)) : wall;
    s.seen = true;
    s.moment = now;
    s.realTimeAt = Time::unscaledTime();
    return now;
}

void GameClock::Observe(DateTime moment) {
    GameClockLatest& s = GameClockState();
    if (s.seen && GameClockHeld(s) >= moment) return;
    s.seen = true;
    s.moment = moment;
    s.realTimeAt = Time::unscaledTime();
}

void GameClock::Anchor(DateTime moment) {
    GameClockLatest& s = GameClockState();
    s.seen = true;
    s.moment = moment;
    s.realTimeAt = Time::unscaledTime();
}

void GameClock::Reset() { GameClockState() = GameClockLatest{}; }

void RegisterGameClockStatics() {
    GameStatics::Register("GameClock latest moment", [] { GameClock::Reset(); });
}
