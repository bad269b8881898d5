#pragma once
// Analytics and attribution services. Local providers append JSON lines ("analytics.jsonl",
// "attribution.jsonl") to the data directory; tests read them back or install their own.
#include <map>
#include <memory>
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

class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) = 0;
};

class Analytics {
public:
    static IAnalyticsService& Get();
    static void Set(std::unique_ptr<IAnalyticsService> s);
    static IAttributionService& Attribution();
    static void SetAttribution(std::unique_ptr<IAttributionService> s);
    static void Reset();
};

class LocalAnalyticsService : public IAnalyticsService {
public:
    void LogEvent(const std::string& name, const EventParams& params) override;
};

class LocalAttributionService : public IAttributionService {
public:
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override;
};

} // namespace tn
