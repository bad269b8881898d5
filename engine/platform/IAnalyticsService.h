#pragma once
// What the game logs through: one named event with text parameters.
#include <string>
#include <utility>
#include <vector>

namespace tn {

using EventParams = std::vector<std::pair<std::string, std::string>>;

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual void LogEvent(const std::string& name, const EventParams& params) = 0;
};

} // namespace tn
