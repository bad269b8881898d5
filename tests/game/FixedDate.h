#pragma once
// The Wednesday morning every game test's virtual clock starts at.
#include "core/DateTime.h"

namespace gametest {

inline const tn::DateTime kWednesday = tn::DateTime::FromParts(2026, 1, 7, 9, 30, 15);

} // namespace gametest
