#pragma once
// What the game waits for from the player while its busy flag is up: a lesson holds the flag until
// the tap on the tile its finger points at, so "busy" alone cannot tell a settled game from a
// running one.
#include "core/Math.h"

#include <optional>
#include <string>

namespace PlayerWait {
// "lesson" while a lesson's overlay is fully shown, its hint has finished typing and its finger
// points at the tile to take; "" otherwise.
std::string Reason();
// The window pixel (y up) the lesson's finger points at, when a lesson waits.
std::optional<tn::Vector2> LessonFingerScreenPoint();
} // namespace PlayerWait
