/*
 * Looks parameters up without inserting them, so reading never changes HasFloat.
 */
#include "render/Material.h"

namespace tn {

float Material::GetFloat(const std::string& name) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? 0.0f : it->second;
}

} // namespace tn
