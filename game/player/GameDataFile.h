#pragma once
// Reading and writing the record file ("GameData.txt") so that no save can lose the player's data:
// every write replaces the file atomically and refreshes a backup beside it ("GameData.bak.txt");
// a file that does not parse, or whose date-times do not, is moved aside (never overwritten) and
// the game goes on from the backup, or from a new record when there is no good backup.
#include "player/GameData.h"

#include <string>
#include <string_view>

class GameDataFile {
public:
    enum class Source {
        NewRecord,        // no file: a first start
        File,             // the file itself
        Backup,           // the file was damaged; the backup was restored in its place
        NewAfterDamage,   // the file was damaged and no good backup existed
    };

    struct LoadResult {
        GameData data;
        Source source = Source::NewRecord;
        std::string keptAsidePath;  // where a damaged file went; empty otherwise
    };

    // Never fails: the worst case is a new record (the damaged file stays on disk).
    static LoadResult Load(const std::string& path);
    // Atomic replace of `path`, then of its backup. False (with a log line) if `path` was not written.
    static bool Save(const std::string& path, const GameData& data);

    // JSON text of a record, as written to the file.
    static std::string ToText(const GameData& data);
    // A record from file text: defaults for missing members; false, with the reason in *why, when
    // the text is not a JSON object or a date-time field does not parse.
    static bool Parse(std::string_view text, GameData& out, std::string* why = nullptr);

    // The app's private storage directory followed by `suffix` ("/GameData.txt"); empty, with a log
    // line, while no storage directory is set (nothing is read or written then).
    static std::string PathInStorage(const std::string& suffix);

    // ".../GameData.txt" -> ".../GameData.bak.txt".
    static std::string BackupPath(const std::string& path);
};
