#include "storage/PlayerPrefs.h"

#include "core/EngineContext.h"
#include "core/Log.h"
#include "storage/DataDirectory.h"
#include "storage/Files.h"

#include <sqlite3.h>

#include <filesystem>
#include <mutex>
#include <optional>

namespace tn {
namespace {

enum class Kind : int { Int = 0, Float = 1, String = 2 };
enum class OpenResult { Ok, Corrupt, Failed };

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLITE_OK when every page of `db` is sound; else the failing code, with SQLite's verdict in `problem`.
int QuickCheck(sqlite3* db, std::string& problem) {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(check);
    const auto* verdict = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
    problem = verdict ? reinterpret_cast<const char*>(verdict) : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return rc;
    return problem == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
}

// Copies every page of database `from` into `to` with SQLite's online backup; the destination is
// replaced in one transaction of its own, so a crash leaves it whole (old or new).
bool CopyDatabase(sqlite3* from, sqlite3* to) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) return false;
    const int step = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    return step == SQLITE_DONE && finish == SQLITE_OK;
}

// The one connection and its statements; every member is used under `mutex`.
struct Connection {
    std::mutex mutex;
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    std::string path;
    bool lazyOpenFailed = false; // an open failed (and was logged): no retry on every call

    ~Connection() { CloseLocked(); }

    void CloseLocked() {
        for (sqlite3_stmt** statement : {&select, &upsert, &erase, &eraseAll}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        sqlite3_close(db); // also checkpoints the WAL into the main file
        db = nullptr;
    }

    OpenResult Fail(const char* what, int rc, const char* detail = nullptr) {
        const bool corrupt = IsCorruption(rc);
        if (!detail) detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        Log::Error("PlayerPrefs: {} '{}' failed: {}", what, path, detail);
        CloseLocked();
        return corrupt ? OpenResult::Corrupt : OpenResult::Failed;
    }

    OpenResult TryOpen() {
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return Fail("opening", rc);
        sqlite3_busy_timeout(db, 2000); // another instance of the game may hold the lock briefly
        // SQLite reads the file only now, so a damaged header shows up on the first pragma.
        // The write-ahead log is checkpointed every ~800 KB and cut back to 1 MB afterwards, so a
        // long session never grows it without bound.
        for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                                "PRAGMA wal_autocheckpoint=200", "PRAGMA journal_size_limit=1048576",
                                "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL,"
                                " kind INTEGER NOT NULL, value) WITHOUT ROWID"}) {
            if ((rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) return Fail("preparing", rc);
        }
        // The file is small; checking every page catches damage beyond the header too.
        std::string problem;
        if ((rc = QuickCheck(db, problem)) != SQLITE_OK) return Fail("checking", rc, problem.empty() ? nullptr : problem.c_str());

        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&select, "SELECT kind, value FROM prefs WHERE key = ?1"},
            {&upsert, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
            {&erase, "DELETE FROM prefs WHERE key = ?1"},
            {&eraseAll, "DELETE FROM prefs"},
        };
        for (const auto& [statement, sql] : statements)
            if ((rc = sqlite3_prepare_v2(db, sql, -1, statement, nullptr)) != SQLITE_OK) return Fail("preparing", rc);
        return OpenResult::Ok;
    }

    // The second copy of the store, beside it. It holds the player's level ("StageIndex") and
    // every other entry as of the last clean open or close.
    std::string BackupPath() const { return path + ".bak"; }

    // Refreshes the second copy from the open (and checked) database.
    void WriteBackup() {
        if (!db) return;
        std::string detail;
        for (int attempt = 0; attempt < 2; ++attempt) {
            sqlite3* copy = nullptr;
            bool ok = sqlite3_open_v2(BackupPath().c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                      nullptr) == SQLITE_OK;
            if (ok) {
                sqlite3_busy_timeout(copy, 2000);
                sqlite3_exec(copy, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
                ok = CopyDatabase(db, copy);
            }
            detail = copy ? sqlite3_errmsg(copy) : "out of memory";
            sqlite3_close(copy);
            if (ok) return;
            // A damaged copy refuses to be written over; it is useless anyway, so it is made again.
            for (const char* suffix : {"", "-journal", "-wal", "-shm"}) Files::Delete(BackupPath() + suffix);
        }
        Log::Warning("PlayerPrefs: could not refresh the backup '{}': {}", BackupPath(), detail);
    }

    // Fills the (new, empty) database at `path` from the second copy when that copy is sound.
    bool RestoreFromBackup() {
        if (!Files::Exists(BackupPath())) return false;
        sqlite3* copy = nullptr;
        sqlite3* target = nullptr;
        std::string problem;
        bool ok = sqlite3_open_v2(BackupPath().c_str(), &copy, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                  QuickCheck(copy, problem) == SQLITE_OK &&
                  sqlite3_open_v2(path.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
                      SQLITE_OK;
        if (ok) {
            sqlite3_exec(target, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
            ok = CopyDatabase(copy, target);
        }
        if (!ok && problem.empty() && copy) problem = sqlite3_errmsg(copy);
        sqlite3_close(target);
        sqlite3_close(copy);
        if (ok) Log::Warning("PlayerPrefs: restored '{}' from its backup '{}'", path, BackupPath());
        else Log::Warning("PlayerPrefs: the backup '{}' cannot be used either ({})", BackupPath(), problem);
        return ok;
    }

    bool MoveAside() {
        int n = 1;
        while (Files::Exists(path + ".corrupt-" + std::to_string(n))) ++n;
        const std::string aside = path + ".corrupt-" + std::to_string(n);
        // A stale WAL would be replayed into the new database, so it goes along.
        if (!Files::Rename(path, aside)) return false;
        if (Files::Exists(path + "-wal")) Files::Rename(path + "-wal", aside + "-wal");
        Files::Delete(path + "-shm");
        Log::Warning("PlayerPrefs: moved the corrupt database to '{}'", aside);
        if (!RestoreFromBackup()) Log::Warning("PlayerPrefs: starting a new database at '{}'", path);
        return true;
    }

    bool OpenLocked(const std::string& dbPath) {
        CloseLocked();
        path = dbPath;
        const std::string parent = std::filesystem::path(path).parent_path().string();
        if (!parent.empty() && !Files::CreateDirectories(parent)) return false;
        // A restored copy that somehow fails too is moved aside in turn and a new store started.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const OpenResult result = TryOpen();
            if (result == OpenResult::Ok) {
                WriteBackup();  // a clean start: the second copy now matches
                return true;
            }
            if (result == OpenResult::Failed) return false;
            if (attempt > 0)  // the restored copy failed too: the next try starts a new store
                for (const char* suffix : {"", "-journal", "-wal", "-shm"}) Files::Delete(BackupPath() + suffix);
            if (!MoveAside()) return false;
        }
        return false;
    }

    // A database found damaged while in use is set aside and replaced, like at Open.
    bool Recover() {
        const std::string current = path;
        CloseLocked();
        const bool ok = MoveAside() && OpenLocked(current);
        lazyOpenFailed = !ok; // never fall back to another file behind the caller's back
        return ok;
    }

    bool EnsureOpen() {
        if (db) return true;
        if (lazyOpenFailed) return false;
        lazyOpenFailed = !OpenLocked(Files::Join(DataDirectory::Get(), "prefs.sqlite"));
        return !lazyOpenFailed;
    }

    // Runs a statement to the end; a database that turns out damaged is replaced and the
    // statement run once more on the new one (the caller binds again through `bind`).
    template <typename Bind> bool Run(sqlite3_stmt* Connection::*statement, Bind bind, const char* what) {
        for (int attempt = 0; attempt < 2 && EnsureOpen(); ++attempt) {
            sqlite3_stmt* s = this->*statement;
            bind(s);
            const int rc = sqlite3_step(s);
            if (rc != SQLITE_DONE) Log::Error("PlayerPrefs: {} failed: {}", what, sqlite3_errmsg(db));
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            if (rc == SQLITE_DONE) return true;
            if (!IsCorruption(rc) || !Recover()) return false;
        }
        return false;
    }

    // The stored value if `key` exists with `kind` (any kind when nullopt).
    template <typename Read> auto Lookup(const std::string& key, std::optional<Kind> kind, Read read)
        -> std::optional<decltype(read(select))> {
        if (!EnsureOpen()) return std::nullopt;
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        std::optional<decltype(read(select))> value;
        const int rc = sqlite3_step(select);
        if (rc == SQLITE_ROW && (!kind || sqlite3_column_int(select, 0) == static_cast<int>(*kind)))
            value = read(select);
        const bool failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
        if (failed) Log::Error("PlayerPrefs: reading a key failed: {}", sqlite3_errmsg(db));
        sqlite3_reset(select);
        sqlite3_clear_bindings(select);
        if (failed && IsCorruption(rc)) Recover();
        return value;
    }

    template <typename BindValue> void Write(const std::string& key, Kind kind, BindValue bindValue) {
        Run(&Connection::upsert, [&](sqlite3_stmt* s) {
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(s, 2, static_cast<int>(kind));
            bindValue(s);
        }, "writing a key");
    }
};

Connection& Prefs() { return EngineContext::Current().Get<Connection>(); }

} // namespace

bool PlayerPrefs::Open(const std::string& dbPath) {
    Connection& s = Prefs();
    std::lock_guard lock(s.mutex);
    s.lazyOpenFailed = !s.OpenLocked(dbPath);
    return !s.lazyOpenFailed;
}

void PlayerPrefs::Close() {
    Connection& s = Prefs();
    std::lock_guard lock(s.mutex);
    s.lazyOpenFailed = false;
    // A clean close refreshes the second copy, unless the store went bad during the run.
    std::string problem;
    if (s.db && QuickCheck(s.db, problem) == SQLITE_OK) s.WriteBackup();
    s.CloseLocked();
}

bool PlayerPrefs::IsOpen() {
    Connection& s = Prefs();
    std::lock_guard lock(s.mutex);
    return s.db != nullptr;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    Connection& s = Prefs();
    std::lock_guard lock(s.mutex);
    return s.Lookup(key, Kind::Int, [](sqlite3_stmt* q) { return sqlite3_column_int(q, 1); }).value_or(defaultValue);
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Connection& s = Prefs();
    std::lock_guard lock(s.mutex);
    s.Write(key, Kind::Int, [value](sqlite3_stmt* q) { sqlite3_bind_int(q, 3, value); });
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    Connection& s = Prefs();
    std::lock_guard lock(s.mutex);
    return s.Lookup(key, Kind::Float, [](sqlite3_stmt* q) { return static_cast<float>(sqlite3_column_double(q, 1)); })
        .value_or(defaultValue);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Connection& s = Prefs();
    std::lock_guard lock(s.mutex);
    s.Write(key, Kind::Float, [value](sqlite3_stmt* q) { sqlite3_bind_double(q, 3, value); });
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    Connection& s = Prefs();
    std::lock_guard lock(s.mutex);
    return s.Lookup(key, Kind::String, [](sqlite3_stmt* q) {
                const auto* text = static_cast<const char*>(sqlite3_column_blob(q, 1));
                return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(q, 1)));
            }).value_or(defaultValue);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Connection& s = Prefs();
    std::lock_guard lock(s.mutex);
    s.Write(key, Kind::String, [&value](sqlite3_stmt* q) {
        sqlite3_bind_text(q, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

bool PlayerPrefs::HasKey(const std::string& key) {
    Connection& s = Prefs();
    std::lock_guard lock(s.mutex);
    return s.Lookup(key, std::nullopt, [](sqlite3_stmt*) { return true; }).has_value();
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Connection& s = Prefs();
    std::lock_guard lock(s.mutex);
    s.Run(&Connection::erase, [&key](sqlite3_stmt* q) {
        sqlite3_bind_text(q, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }, "deleting a key");
}

void PlayerPrefs::DeleteAll() {
    Connection& s = Prefs();
    std::lock_guard lock(s.mutex);
    s.Run(&Connection::eraseAll, [](sqlite3_stmt*) {}, "deleting all keys");
}

void PlayerPrefs::Save() {}

} // namespace tn
