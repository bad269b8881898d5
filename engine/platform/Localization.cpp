/*
 * Resolves text keys through two tables, the chosen language's and the English fallback. Lookups
 * go through EnsureLoaded, which reads the tables once and again after SetLanguage or Reset marks
 * them stale. All state sits in the current engine context, so each context has its own language.
 */
#include "platform/Localization.h"

#include "core/EngineContext.h"
#include "core/Log.h"
#include "resources/Resources.h"

#include <cstdlib>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace tn {
namespace {

using Table = std::unordered_map<std::string, std::string>;

struct State {
    std::string setting;
    bool loaded = false;
    std::string language = Localization::kFallbackLanguage;
    Table table;
    Table fallback;
    std::set<std::string> reportedMissing;
};

State& S() { return EngineContext::Current().Get<State>(); }

// No value means the table is absent or not an object; an object without string values gives an
// empty table, which still counts as found.
std::optional<Table> LoadTable(const std::string& code) {
    const std::string path = std::string("Localization/") + code;
    if (!Resources::Exists(path)) return std::nullopt;
    std::optional<Json> json = Resources::LoadJson(path);
    if (!json || !json->is_object()) {
        Log::Warning("localization table '{}' is not a JSON object", path);
        return std::nullopt;
    }
    Table table;
    for (auto it = json->begin(); it != json->end(); ++it)
        if (it.value().is_string()) table[it.key()] = it.value().get<std::string>();
    return table;
}

// "de_DE.UTF-8" -> {"de_DE", "de"}; "C" and "POSIX" name no language.
std::vector<std::string> Candidates(std::string code) {
    std::vector<std::string> out;
    // The encoding goes first, so "C.UTF-8" becomes "C" and is dropped below.
    if (size_t cut = code.find_first_of(".@"); cut != std::string::npos) code.resize(cut);
    if (code.empty() || code == "C" || code == "POSIX") return out;
    out.push_back(code);
    if (size_t sep = code.find_first_of("_-"); sep != std::string::npos) out.push_back(code.substr(0, sep));
    return out;
}

void EnsureLoaded() {
    State& s = S();
    if (s.loaded) return;
    // Set before the work, so a missing table is not searched for again on every lookup.
    s.loaded = true;
    s.table.clear();
    s.fallback = LoadTable(Localization::kFallbackLanguage).value_or(Table{});
    s.language = Localization::kFallbackLanguage;

    std::string wanted = s.setting;
    if (wanted.empty())
        if (const char* env = std::getenv("LANG")) wanted = env;
    for (const std::string& code : Candidates(wanted)) {
        // English is already in the fallback. "en_US.UTF-8" tries "en_US", then stops at "en" with
        // the main table empty, and lookups fall through.
        if (code == Localization::kFallbackLanguage) break;
        if (std::optional<Table> table = LoadTable(code)) {
            s.table = std::move(*table);
            s.language = code;
            return;
        }
    }
    if (s.fallback.empty()) Log::Warning("no localization table found (Localization/{})", Localization::kFallbackLanguage);
}

// The pointer goes into a loaded table and is good only until the tables are reloaded or reset.
const std::string* Find(const std::string& key) {
    EnsureLoaded();
    State& s = S();
    if (auto it = s.table.find(key); it != s.table.end()) return &it->second;
    if (auto it = s.fallback.find(key); it != s.fallback.end()) return &it->second;
    return nullptr;
}

} // namespace

// Keys already reported missing stay remembered across a language change; Reset forgets them.
void Localization::SetLanguage(const std::string& code) {
    S().setting = code;
    S().loaded = false;
}

std::string Localization::Language() {
    EnsureLoaded();
    return S().language;
}

std::string Localization::Get(const std::string& key) {
    if (const std::string* text = Find(key)) return *text;
    // Once per key, so a screen refreshing every frame does not flood the log.
    if (S().reportedMissing.insert(key).second) Log::Warning("no localized text for '{}'", key);
    return key;
}

void Localization::Get(const std::string& key, const std::function<void(const std::string&)>& onText) {
    std::string text = Get(key);
    if (onText) onText(text);
}

// True also when only the English fallback has the key.
bool Localization::Has(const std::string& key) { return Find(key) != nullptr; }

void Localization::Reset() { S() = State{}; }

} // namespace tn
