#include "platform/Analytics.h"

#include "core/Clock.h"
#include "platform/EventLogFile.h"

namespace tn {
namespace {
std::unique_ptr<IAnalyticsService>& AnalyticsSlot() {
    static std::unique_ptr<IAnalyticsService> s;
    return s;
}
std::unique_ptr<IAttributionService>& AttributionSlot() {
    static std::unique_ptr<IAttributionService> s;
    return s;
}
} // namespace

IAnalyticsService& Analytics::Get() {
    if (!AnalyticsSlot()) AnalyticsSlot() = std::make_unique<LocalAnalyticsService>();
    return *AnalyticsSlot();
}
void Analytics::Set(std::unique_ptr<IAnalyticsService> s) { AnalyticsSlot() = std::move(s); }
IAttributionService& Analytics::Attribution() {
    if (!AttributionSlot()) AttributionSlot() = std::make_unique<LocalAttributionService>();
    return *AttributionSlot();
}
void Analytics::SetAttribution(std::unique_ptr<IAttributionService> s) { AttributionSlot() = std::move(s); }
void Analytics::Reset() {
    AnalyticsSlot().reset();
    AttributionSlot().reset();
}

void LocalAnalyticsService::LogEvent(const std::string& name, const EventParams& params) {
    nlohmann::ordered_json line;
    line["time"] = Clock::Now().ToString();
    line["event"] = name;
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [k, v] : params) p[k] = v;
    line["params"] = p;
    static EventLogFile file("analytics.jsonl");
    file.Append(line);
}

void LocalAttributionService::SendEvent(const std::string& name, const std::map<std::string, std::string>& values) {
    nlohmann::ordered_json line;
    line["time"] = Clock::Now().ToString();
    line["event"] = name;
    line["values"] = values;
    static EventLogFile file("attribution.jsonl");
    file.Append(line);
}

} // namespace tn
