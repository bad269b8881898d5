#pragma once
// The bot behind --autoplay: plays levels through taps on the real game, one JSON line per level.
#include <iosfwd>

// Plays `levels` levels from the scene already loaded; returns the number cleared.
int RunAutoplay(int levels, std::ostream& out);
