#pragma once
// The JSON value type of the engine: members keep their insertion order, so assets and
// saves read and write in a stable, human-friendly order.
#include <nlohmann/json.hpp>

namespace tn {

using Json = nlohmann::ordered_json;

} // namespace tn
