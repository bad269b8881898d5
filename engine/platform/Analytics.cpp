#include "platform/Analytics.h"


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

} // namespace tn
