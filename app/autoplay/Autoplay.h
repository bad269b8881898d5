#pragma once
// The bot behind --autoplay: plays levels through taps and presses on the real game, one JSON line
// per level (and, when building, one per piece built and per room completed).
#include <functional>
#include <iosfwd>
#include <string>

struct AutoplayOptions {
    int levels = 1;
    // Go home when the clear screen shows its buildable mark (or the room waits to be started),
    // build what the lobby offers, then play on from the lobby.
    bool build = false;
    // True while the game is still busy (the driver's `idle` checks); empty: the busy flag, popups
    // animating and scene changes, with a player's wait counting as settled.
    std::function<bool()> busy;
    // The longest the game may stay busy after a step of the bot before the run counts as stuck.
    double settleSeconds = 30;
};

struct AutoplayReport {
    int played = 0;          // levels ended (cleared or lost)
    int cleared = 0;
    int built = 0;           // pieces built (rebuilds not counted)
    int roomsCompleted = 0;
    int livesWaited = 0;     // times the bot let the lives clock run
    double longestBusySeconds = 0;  // the longest stretch the game stayed busy
    std::string error;       // empty when the run ended as asked
};

// Plays `levels` levels from the scene already loaded; returns the number cleared.
int RunAutoplay(int levels, std::ostream& out);
AutoplayReport RunAutoplay(const AutoplayOptions& options, std::ostream& out);
