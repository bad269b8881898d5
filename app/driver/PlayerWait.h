#pragma once
// What the game waits for from the player while its busy flag is up: a lesson holds the flag until
// the tap on the tile its finger points at, and the lobby holds it while a popup of its building
// flow (the variant choice, the history's close, the room reward) waits for a press, so "busy" alone
// cannot tell a settled game from a running one.
#include "core/Math.h"

#include <optional>
#include <string>

namespace PlayerWait {
// "lesson" while a lesson's overlay is fully shown, its hint has finished typing and its finger
// points at the tile to take; "choice" while the lobby is held busy and its top popup is fully
// shown, takes touches, has a button to press and nothing in it (or its preview) moves; "" otherwise.
std::string Reason();
// The window pixel (y up) the lesson's finger points at, when a lesson waits.
std::optional<tn::Vector2> LessonFingerScreenPoint();
} // namespace PlayerWait
