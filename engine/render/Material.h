#pragma once
// Named float parameters read by the sprite drawing (e.g. "_Dissolve", "_IsDissolving").
#include <map>
#include <string>

namespace tn {

class Material {
public:
    void SetFloat(const std::string& name, float value) { _floats[name] = value; }
    // 0 for a parameter never set.
    float GetFloat(const std::string& name) const;
    bool HasFloat(const std::string& name) const { return _floats.count(name) != 0; }

private:
    std::map<std::string, float> _floats;
};

} // namespace tn
