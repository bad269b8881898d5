#pragma once
// A separate read-only connection to a prefs database: what another process would see on disk.
// Used by tools that inspect a player's store and by tests of durability.
#include <optional>
#include <string>

struct sqlite3;

namespace tn {

class PrefsReader {
public:
    explicit PrefsReader(const std::string& dbPath);
    ~PrefsReader();
    PrefsReader(const PrefsReader&) = delete;
    PrefsReader& operator=(const PrefsReader&) = delete;

    bool isOpen() const { return _db != nullptr; }
    // The stored text of a key, as written; nullopt when absent.
    std::optional<std::string> RawValue(const std::string& key) const;
    std::string JournalMode() const;

private:
    ::sqlite3* _db = nullptr;
};

} // namespace tn
