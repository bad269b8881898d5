#pragma once
// Appends each event as a JSON line to "analytics.jsonl" in the data directory.
#include "platform/IAnalyticsService.h"

namespace tn {

class LocalAnalyticsService : public IAnalyticsService {
public:
    void LogEvent(const std::string& name, const EventParams& params) override;
};

} // namespace tn
