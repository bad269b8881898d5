#pragma once
// Localized text: flat string tables "Localization/<lang>" (a JSON object key -> text) under the
// resources root. The language comes from SetLanguage (a setting), else the LANG environment
// variable ("de_DE.UTF-8" tries "de_DE", then "de"), else English; a key missing from the player's
// table falls back to English, and a key missing there too reads as the key itself.
#include <functional>
#include <string>

namespace tn {

class Localization {
public:
    static constexpr const char* kFallbackLanguage = "en";

    // An empty code goes back to the environment's language. Tables are reloaded on the next lookup.
    static void SetLanguage(const std::string& code);
    // The table in use, e.g. "en" (after falling back from a language that has no table).
    static std::string Language();

    // The text of `key` for the player's language.
    static std::string Get(const std::string& key);
    // The callback form: `onText` receives the text. Tables are local files, so it runs before
    // this returns; callers must not rely on that and should treat it as "when ready".
    static void Get(const std::string& key, const std::function<void(const std::string&)>& onText);
    static bool Has(const std::string& key);

    // Forgets the setting and the loaded tables (tests, and after the assets change).
    static void Reset();
};

} // namespace tn
