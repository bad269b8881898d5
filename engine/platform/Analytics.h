#pragma once
// Analytics and attribution services. Local providers append JSON lines ("analytics.jsonl",
// "attribution.jsonl") to the data directory; tests read them back or install their own.
#include "platform/IAnalyticsService.h"
#include "platform/IAttributionService.h"
#include "platform/LocalAnalyticsService.h"
#include "platform/LocalAttributionService.h"

#include <memory>

namespace tn {

class Analytics {
public:
    static IAnalyticsService& Get();
    static void Set(std::unique_ptr<IAnalyticsService> s);
    static IAttributionService& Attribution();
    static void SetAttribution(std::unique_ptr<IAttributionService> s);
    static void Reset();
};

} // namespace tn
