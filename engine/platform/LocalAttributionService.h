#pragma once
// Appends each event as a JSON line to "attribution.jsonl" in the data directory.
#include "platform/IAttributionService.h"

namespace tn {

class LocalAttributionService : public IAttributionService {
public:
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override;
};

} // namespace tn
