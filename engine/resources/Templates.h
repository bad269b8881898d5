#pragma once
// Object templates: builder functions registered under a resource path ("Popup/LevelClear",
// "Objects/TilePrefab"). Instantiating one runs its builder inside a BuildScope, so the builder's
// fields are all set before any Awake runs, as with a saved template.
#include <functional>
#include <string>
#include <vector>

namespace tn {

class GameObject;
class Transform;

struct TemplateInfo {
    std::string path;  // "Popup/LevelClear"
    std::string name;  // "LevelClear"
};

class Templates {
public:
    using Builder = std::function<GameObject*(Transform* parent)>;

    static void Register(const std::string& path, Builder builder);
    static bool Has(const std::string& path);
    // Null (and a log line) when no template has that path.
    static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
    // Every template directly in or below a folder, sorted by path.
    static std::vector<TemplateInfo> LoadAll(const std::string& folder);
    static void Clear();
};

} // namespace tn
