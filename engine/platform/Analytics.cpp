/*
 * Keeps one analytics and one attribution service in the engine context, each created as a local
 * provider on first request unless another was installed before that.
 */
#include "platform/Analytics.h"

#include "core/EngineContext.h"

namespace tn {
namespace {
struct AnalyticsState {  // this file's part of the engine context
    std::unique_ptr<IAnalyticsService> analytics;
    std::unique_ptr<IAttributionService> attribution;
};
std::unique_ptr<IAnalyticsService>& AnalyticsSlot() { return EngineContext::Current().Get<AnalyticsState>().analytics; }
std::unique_ptr<IAttributionService>& AttributionSlot() { return EngineContext::Current().Get<AnalyticsState>().attribution; }
} // namespace

IAnalyticsService& Analytics::Get() {
    if (!AnalyticsSlot()) AnalyticsSlot() = std::make_unique<LocalAnalyticsService>();
    return *AnalyticsSlot();
}
// The slot owns its service, so installing one destroys the one before it and ends the life of
// references earlier Get() calls returned. Passing null makes the next Get() build the local
// provider.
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
