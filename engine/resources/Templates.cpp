/*
 * Keeps the builders in an ordered map inside the current engine context, so a lookup sees only
 * what was registered in that context. The map's key order is what gives folder listings their
 * sorting.
 */
#include "resources/Templates.h"

#include "core/EngineContext.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"

#include <map>

namespace tn {
namespace {
struct RegistryState {
    std::map<std::string, Templates::Builder> r;
};
std::map<std::string, Templates::Builder>& Registry() { return EngineContext::Current().Get<RegistryState>().r; }
} // namespace

void Templates::Register(const std::string& path, Builder builder) { Registry()[path] = std::move(builder); }

bool Templates::Has(const std::string& path) { return Registry().count(path) != 0; }

GameObject* Templates::Instantiate(const std::string& path, Transform* parent) {
    auto it = Registry().find(path);
    if (it == Registry().end()) {
        Log::Warning("no template at '{}'", path);
        return nullptr;
    }
    // Stays open until the builder has returned, because the return value is computed before
    // locals are destroyed.
    BuildScope scope;
    return it->second(parent);
}

std::vector<TemplateInfo> Templates::LoadAll(const std::string& folder) {
    // The added slash keeps "Popup" from matching "PopupOld/A"; an empty folder leaves an empty
    // prefix, which matches every path.
    std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    std::vector<TemplateInfo> out;
    for (auto& [path, builder] : Registry()) {
        if (path.compare(0, prefix.size(), prefix) != 0) continue;
        size_t slash = path.rfind('/');
        out.push_back({path, slash == std::string::npos ? path : path.substr(slash + 1)});
    }
    return out;
}

void Templates::Clear() { Registry().clear(); }

} // namespace tn
