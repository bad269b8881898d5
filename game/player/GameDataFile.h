#pragma once
// Reading and writing the record file ("GameData.txt") so that no save can lose the player's data:
// every write replaces the file atomically and refreshes a backup beside it ("GameData.bak.txt").
// A file that was read and does not parse is copied aside (never overwritten) and the game goes on
// from the backup, or from a new record when there is no good backup. A file that exists but
// cannot be read (permissions, no descriptors left, a failing disk) is not damage: it is left as
// it is and, for the rest of the run, never saved over.
#include "player/GameData.h"

#include <string>
#include <string_view>
#include <vector>

class GameDataFile {
public:
    enum class Source {
        NewRecord,        // neither the file nor its backup: a first start
        File,             // the file itself
        Backup,           // the file was damaged, missing or unreadable; the backup was used
        NewAfterDamage,   // the file (or, with the file missing, the backup) was damaged; no good copy
        NewAfterOpenError,// the file could not be read and no good backup existed
    };

    struct LoadResult {
        GameData data;
        Source source = Source::NewRecord;
        std::string keptAsidePath;  // where a copy of a damaged file went; empty otherwise
    };

    // Never fails: the worst case is a new record (a damaged file is kept aside, an unreadable
    // one stays untouched). Removes temporary files an interrupted save left beside the file.
    static LoadResult Load(const std::string& path);
    // Atomic replace of `path`, then of its backup; a file that could not be read at load in this
    // run is skipped. False (with a log line) if `path` was not written.
    static bool Save(const std::string& path, const GameData& data);

    // JSON text of a record, as written to the file.
    static std::string ToText(const GameData& data);
    // A record from file text: false, with the reason in *why, only when the text is not a JSON
    // object. A member of the wrong kind, out of range or a date-time that does not parse keeps
    // that member's default; each such member adds a line to *problems. A whole number written
    // with a fraction (5000.0) is taken by an integer member.
    static bool Parse(std::string_view text, GameData& out, std::string* why = nullptr,
                      std::vector<std::string>* problems = nullptr);

    // The app's private storage directory followed by `suffix` ("/GameData.txt"); empty, with a log
    // line, while no storage directory is set (nothing is read or written then).
    static std::string PathInStorage(const std::string& suffix);

    // ".../GameData.txt" -> ".../GameData.bak.txt".
    static std::string BackupPath(const std::string& path);
};
