#pragma once
// Field lists of the engine's small value types, so stage records can hold them: a position is
// {"x","y"}, a colour {"r","g","b","a"}. Declared in the types' own namespace, where the serializer
// looks for them. (If the engine ever declares these itself, remove this file.)
#include "core/Math.h"
#include "serialize/Record.h"

namespace tn {
TN_RECORD(Vector2, x, y)
TN_RECORD(Color, r, g, b, a)
} // namespace tn
