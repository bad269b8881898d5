/*
 * Stamps each event with the current time and appends it as one JSON object.
 */
#include "platform/LocalAttributionService.h"

#include "core/Clock.h"
#include "platform/EventLogFile.h"

namespace tn {

void LocalAttributionService::SendEvent(const std::string& name, const std::map<std::string, std::string>& values) {
    nlohmann::ordered_json line;
    line["time"] = Clock::Now().ToString();
    line["event"] = name;
    line["values"] = values;
    // One writer, created on the first send and shared by later ones.
    static EventLogFile file("attribution.jsonl");
    file.Append(line);
}

} // namespace tn
