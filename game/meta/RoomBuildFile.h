#pragma once
// Reading and writing a room's build file ("RoomBuildData/<room name>.txt" in the app's storage):
// one line of JSON, every write an atomic replace of the file and then of its backup beside it
// ("<room name>.bak.txt"), as the record keeps its own. A file that does not parse is copied aside
// and removed, and the room goes on from the backup (put back in the file's place), or from its
// definitions when there is no good backup; a file that exists but cannot be read is left alone and
// never saved over in this run.
#include "meta/MetaBuildData.h"
#include "meta/RoomBuildData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class RoomBuildFile {
public:
    static constexpr const char* DIR = "/RoomBuildData";

    enum class Source {
        Missing,     // no file: the room starts from its definitions
        File,        // the file's content
        Backup,      // the file was damaged, missing or unreadable; its backup's content
        Damaged,     // no good backup and the file (or, with it missing, the backup) did not parse: kept
                     // aside, the room starts from its definitions
        Unreadable,  // the file could not be read and no good backup; left as it is
    };

    struct LoadResult {
        RoomBuildData data;
        Source source = Source::Missing;
        std::string keptAsidePath;  // where a damaged file went; empty otherwise
        // The data is the player's progress (the file's or its backup's), not a start from definitions.
        bool HasProgress() const { return source == Source::File || source == Source::Backup; }
    };

    // storage + "/RoomBuildData"; empty (with a log line) while no storage directory is set.
    static std::string Directory();
    // storage + "/RoomBuildData/" + room name + ".txt"; empty while no storage directory is set.
    static std::string PathFor(const std::string& roomName);
    // ".../Liam's room.txt" -> ".../Liam's room.bak.txt".
    static std::string BackupPath(const std::string& path);

    static std::string ToText(const RoomBuildData& data);
    // False, with the reason, when the text is not a build record: not a JSON object, or a list
    // that is not a list of flag records.
    static bool Parse(std::string_view text, RoomBuildData& out, std::string* why = nullptr);

    static LoadResult Load(const std::string& path);
    // Creates the directory when missing, then replaces the file and its backup atomically (a file
    // that could not be read in this run is skipped). False (with a log line) when the file itself
    // was not written.
    static bool Save(const std::string& path, const RoomBuildData& data);

    // The flags of a room whose file holds `fromFile` and whose catalogue has `spotSizes` variants
    // per spot with `definitions` as their starting flags (spot by spot). When the counts agree the
    // file is taken as it stands. When they do not (the content changed since the save), entries are
    // matched by position up to the shorter length, the rest start from their definitions and extra
    // entries are dropped; then, spot by spot, the pre-placed flag is the catalogue's, only the first
    // built variant stays built, and a spot unlocked on any variant is unlocked on all of them (a
    // variant added to an open spot would otherwise keep that spot off the spot list for good). The
    // manager then also opens every spot that a built variant lists as its child.
    // `*changed` tells whether the rule had to act.
    static std::vector<std::shared_ptr<MetaBuildData>> MatchToCatalogue(const std::vector<MetaBuildData>& fromFile,
                                                                       const std::vector<int>& spotSizes,
                                                                       const std::vector<MetaBuildData>& definitions,
                                                                       bool* changed = nullptr);
};
