/*
 * Folds alternating keys and values into a map and hands it to the attribution service.
 */
#include "services/AttributionLogger.h"

#include "core/Log.h"
#include "platform/Analytics.h"

#include <fmt/format.h>

#include <map>

using namespace tn;

void AttributionLogger::Awake() { RegisterPersistent(); }

void AttributionLogger::LogEvent(const std::string& eventName, const std::vector<AnalyticsSystem::Value>& param) {
    std::map<std::string, std::string> values;
    for (size_t i = 0; i + 1 < param.size(); i += 2) {
        // On a repeated key emplace returns false, and the return comes before the send, so
        // {"Type", "A", "Type", "B"} sends nothing, not even the first pair.
        if (!values.emplace(param[i].text, param[i + 1].text).second) {
            Log::Error("attribution event '{}': key '{}' given twice; not sent", eventName, param[i].text);
            return;
        }
    }
    Analytics::Attribution().SendEvent(eventName, values);
}

void AttributionLogger::LogPlayerFunnel(int level) {
    Analytics::Attribution().SendEvent(fmt::format("player_funnel_{0}", level), {});
}
