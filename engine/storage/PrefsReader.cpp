/*
 * Looks up stored values and the journal mode over a private read-only SQLite connection. Each
 * query prepares and finalizes its own statement, and after a failed open returns an empty result.
 */
#include "storage/PrefsReader.h"

#include <sqlite3.h>

namespace tn {

PrefsReader::PrefsReader(const std::string& dbPath) {
    if (sqlite3_open_v2(dbPath.c_str(), &_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when the open fails, so it still has to be closed.
        sqlite3_close(_db);
        _db = nullptr;
    }
}

PrefsReader::~PrefsReader() { sqlite3_close(_db); }

std::optional<std::string> PrefsReader::RawValue(const std::string& key) const {
    if (!_db) return std::nullopt;
    sqlite3_stmt* st = nullptr;
    std::optional<std::string> out;
    if (sqlite3_prepare_v2(_db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            // A NULL value becomes an empty string, which keeps it distinct from an absent key.
            out = t ? reinterpret_cast<const char*>(t) : "";
        }
    }
    sqlite3_finalize(st);
    return out;
}

std::string PrefsReader::JournalMode() const {
    if (!_db) return {};
    sqlite3_stmt* st = nullptr;
    std::string mode;
    if (sqlite3_prepare_v2(_db, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return mode;
}

} // namespace tn
