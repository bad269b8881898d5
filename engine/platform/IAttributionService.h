#pragma once
// What the game sends attribution events through: a name with a text dictionary.
#include <map>
#include <string>

namespace tn {

class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) = 0;
};

} // namespace tn
