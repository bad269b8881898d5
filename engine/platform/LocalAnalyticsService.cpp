/*
 * Builds one ordered JSON object per event, holding time, name and parameters, and appends it to a
 * log.
 */
#include "platform/LocalAnalyticsService.h"

#include "core/Clock.h"
#include "platform/EventLogFile.h"

namespace tn {

void LocalAnalyticsService::LogEvent(const std::string& name, const EventParams& params) {
    nlohmann::ordered_json line;
    line["time"] = Clock::Now().ToString();
    line["event"] = name;
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    // A parameter name given twice keeps its last value.
    for (const auto& [k, v] : params) p[k] = v;
    line["params"] = p;
    static EventLogFile file("analytics.jsonl");
    file.Append(line);
}

} // namespace tn
