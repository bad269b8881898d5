#pragma once
// Sends events to the attribution service; survives scene changes.
#include "core/Singleton.h"
#include "services/AnalyticsSystem.h"

#include <string>
#include <vector>

class AttributionLogger : public tn::Singleton<AttributionLogger> {
public:
    // Pairs of key and value; a repeated key drops the event with a log line.
    void LogEvent(const std::string& eventName, const std::vector<AnalyticsSystem::Value>& param);
    // The attribution-only event "player_funnel_{level}", without values.
    void LogPlayerFunnel(int level);

protected:
    void Awake() override;
};
