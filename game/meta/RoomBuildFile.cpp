/*
 * Keeps a room's build flags as JSON text in a file with a backup beside it, and fits flags that
 * were read to the room's definitions. Load tries the file, then the backup, and repairs one from
 * the other where it can; Save writes both. They share a set of paths whose contents must not be
 * replaced: Load adds a path when a read fails or damaged bytes could not be copied, and Save
 * passes over it. A path leaves the set when a later read gets its bytes or finds it missing, or
 * when the statics are reset.
 */
#include "meta/RoomBuildFile.h"

#include "common/GameStatics.h"
#include "core/Application.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "serialize/JsonUtility.h"
#include "storage/Files.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>

using namespace tn;

namespace {

// Build files that existed but could not be read in this run: saving over one could replace a
// player's progress with defaults.
struct RoomBuildFileUnreadable {
    // Guards paths. Each helper below holds it for one operation and calls no other helper
    // meanwhile, since locking a std::mutex twice on one thread is not allowed.
    std::mutex mutex;
    std::set<std::string> paths;
};

RoomBuildFileUnreadable& RoomBuildFileUnreadablePaths() {
    // Made at the first call and shared by every later one, so there is no dependence on the order
    // in which globals are constructed.
    static RoomBuildFileUnreadable files;
    return files;
}

bool RoomBuildFileIsUnreadable(const std::string& path) {
    RoomBuildFileUnreadable& u = RoomBuildFileUnreadablePaths();
    std::lock_guard lock(u.mutex);
    return u.paths.contains(path);
}

// A file read again after a cloud restore wrote it back may be saved over once more.
void RoomBuildFileForgetUnreadable(const std::string& path) {
    RoomBuildFileUnreadable& u = RoomBuildFileUnreadablePaths();
    std::lock_guard lock(u.mutex);
    u.paths.erase(path);
}

void RoomBuildFileMarkUnreadable(const std::string& path) {
    RoomBuildFileUnreadable& u = RoomBuildFileUnreadablePaths();
    std::lock_guard lock(u.mutex);
    u.paths.insert(path);
}

} // namespace

std::string RoomBuildFile::Directory() {
    const std::string& root = Application::persistentDataPath();
    if (root.empty()) {
        Log::Warning("no storage directory set; room build files are neither read nor written");
        return {};
    }
    return root + DIR;
}

// Without a storage directory the path is empty, which Load answers with an untouched result and
// Save with false.
std::string RoomBuildFile::PathFor(const std::string& roomName) {
    const std::string dir = Directory();
    return dir.empty() ? std::string{} : dir + "/" + roomName + ".txt";
}

std::string RoomBuildFile::ToText(const RoomBuildData& data) { return JsonUtility::ToJson(data); }

// A false return can leave the output partly filled, with the entries before the bad one already
// in it, so callers must go by the return value. Text that is not a JSON object leaves the output
// as it was.
bool RoomBuildFile::Parse(std::string_view text, RoomBuildData& out, std::string* why) {
    std::string error;
    const std::optional<Json> json = JsonUtility::ParseText(text, &error);
    if (!json || !json->is_object()) {
        if (why) *why = json ? std::string("it is not a JSON object") : "it is not JSON: " + error;
        return false;
    }
    out = RoomBuildData{};
    if (const auto cleaned = json->find("isCleaned"); cleaned != json->end()) {
        if (!cleaned->is_boolean()) {
            if (why) *why = "\"isCleaned\" is not true or false";
            return false;
        }
        out.isCleaned = cleaned->get<bool>();
    }
    // A record without its list is an empty list; a list of anything else is not a build record.
    if (const auto list = json->find("metaBuildDataList"); list != json->end()) {
        // The list's own end stands for "no target", which passes as an empty list; a target that
        // is there must be an array.
        const auto target = list->is_object() ? list->find("target") : list->end();
        if (!list->is_object() || (target != list->end() && !target->is_array())) {
            if (why) *why = "\"metaBuildDataList\" is not a list of build flags";
            return false;
        }
        if (target != list->end())
            for (const Json& entry : *target) {
                if (!entry.is_object()) {
                    if (why) *why = "an entry of \"metaBuildDataList\" is not a record";
                    return false;
                }
                MetaBuildData flags;
                // Pairs each member name with the field it fills. A member that is absent keeps
                // the default of MetaBuildData, so a record written with fewer flags still loads,
                // while one of the wrong kind fails the whole file.
                for (auto [name, field] : {std::pair{"isBuilt", &flags.isBuilt}, std::pair{"canBuild", &flags.canBuild},
                                           std::pair{"isListedUp", &flags.isListedUp},
                                           std::pair{"isDefaultSettingObj", &flags.isDefaultSettingObj}}) {
                    const auto member = entry.find(name);
                    if (member == entry.end()) continue;
                    if (!member->is_boolean()) {
                        if (why) *why = fmt::format("\"{}\" of an entry is not true or false", name);
                        return false;
                    }
                    *field = member->get<bool>();
                }
                out.metaBuildDataList.target.push_back(flags);
            }
    }
    return true;
}

// "Hall.txt" gives "Hall.bak.txt", and a path with another ending just gains ".bak". The size test
// sends a bare ".txt" the second way, since cutting its ending would leave no name.
std::string RoomBuildFile::BackupPath(const std::string& path) {
    constexpr std::string_view ext = ".txt";
    if (path.size() > ext.size() && path.ends_with(ext)) return path.substr(0, path.size() - ext.size()) + ".bak.txt";
    return path + ".bak";
}

namespace {

// What reading one build file (the file or its backup) gave.
struct RoomBuildFileRead {
    // Missing means no file at that path, Unreadable any other read error, and Damaged that the
    // bytes came but did not parse. Only Damaged and Good carry bytes.
    enum class Kind { Good, Missing, Unreadable, Damaged } kind = Kind::Missing;
    std::string bytes;
    RoomBuildData data;
    std::string why;
};

RoomBuildFileRead RoomBuildFileReadOne(const std::string& path) {
    RoomBuildFileRead r;
    int error = 0;
    std::optional<std::string> bytes = Files::ReadAll(path, error);
    if (!bytes) {
        // Only ENOENT proves there is nothing to lose. After any other error, such as a denied
        // permission, progress may still be in the file, so the path is marked.
        r.kind = error == ENOENT ? RoomBuildFileRead::Kind::Missing : RoomBuildFileRead::Kind::Unreadable;
        r.why = std::strerror(error);
        if (r.kind == RoomBuildFileRead::Kind::Unreadable) RoomBuildFileMarkUnreadable(path);
        else RoomBuildFileForgetUnreadable(path);
        return r;
    }
    // The mark goes once the bytes are here, even if they then fail to parse; Load sets it again
    // when it cannot keep a copy of damaged bytes.
    RoomBuildFileForgetUnreadable(path);
    r.bytes = std::move(*bytes);
    r.kind = RoomBuildFile::Parse(r.bytes, r.data, &r.why) ? RoomBuildFileRead::Kind::Good : RoomBuildFileRead::Kind::Damaged;
    return r;
}

} // namespace

RoomBuildFile::LoadResult RoomBuildFile::Load(const std::string& path) {
    LoadResult result;
    if (path.empty()) return result;
    const std::string backup = BackupPath(path);
    using Kind = RoomBuildFileRead::Kind;
    RoomBuildFileRead main = RoomBuildFileReadOne(path);
    if (main.kind == Kind::Good) {
        result.data = std::move(main.data);
        result.source = Source::File;
        // The backup follows the file, unless it already holds this text or cannot be read.
        RoomBuildFileRead spare = RoomBuildFileReadOne(backup);
        // A missing, damaged or differing backup takes the file's exact bytes and not a newly
        // written text, so the comparison matches at the next load and nothing is written.
        if (spare.kind == Kind::Unreadable)
            Log::Warning("cannot read the backup {} ({}); it is left as it is and not saved over in this run", backup,
                         spare.why);
        else if ((spare.kind != Kind::Good || spare.bytes != main.bytes) && !Files::WriteAtomic(backup, main.bytes))
            Log::Warning("could not refresh the backup {}", backup);
        return result;
    }

    // What became of the file, for the one log line below.
    std::string state;
    if (main.kind == Kind::Damaged) {
        result.keptAsidePath = Files::CopyAside(path, main.bytes);
        // Without a copy the damaged bytes must stay where they are: never saved over in this run.
        if (result.keptAsidePath.empty()) RoomBuildFileMarkUnreadable(path);
        state = fmt::format("{} is damaged ({}); kept aside as {}", path, main.why,
                            result.keptAsidePath.empty() ? std::string("nowhere (the copy failed), and left as it is")
                                                         : result.keptAsidePath);
    } else if (main.kind == Kind::Unreadable) {
        state = fmt::format("cannot read {} ({}); it is left as it is and not saved over in this run", path, main.why);
    } else {
        state = fmt::format("{} is missing", path);
    }

    RoomBuildFileRead spare = RoomBuildFileReadOne(backup);
    // The file is put back only if its path is unmarked. For a marked one the room still runs on
    // the backup's data, and Save goes on writing the backup alone.
    if (spare.kind == Kind::Good) {
        // The good copy back in place, so every reader of the file sees the same room.
        if (!RoomBuildFileIsUnreadable(path) && !Files::WriteAtomic(path, spare.bytes))
            Log::Warning("could not restore {} from {}", path, backup);
        Log::Warning("{}; the room goes on from the backup {}", state, backup);
        result.data = std::move(spare.data);
        result.source = Source::Backup;
        return result;
    }
    if (main.kind == Kind::Missing && spare.kind == Kind::Missing) return result;  // never saved

    std::string backupState = "there is none";
    if (spare.kind == Kind::Damaged) {
        // A damaged backup is kept too; the next save writes a fresh one.
        const std::string aside = Files::CopyAside(backup, spare.bytes);
        if (!aside.empty()) Files::Delete(backup);
        else RoomBuildFileMarkUnreadable(backup);
        backupState = fmt::format("the backup is damaged too ({}), kept aside as {}", spare.why,
                                  aside.empty() ? std::string("nowhere (the copy failed)") : aside);
        // The result has room for one path, and the file's own copy comes first. If that copy
        // failed, this names the backup's copy instead, and it is the mark on the file's path that
        // keeps the delete below from removing the only damaged bytes.
        if (result.keptAsidePath.empty()) result.keptAsidePath = aside;
    } else if (spare.kind == Kind::Unreadable) {
        backupState = fmt::format("the backup cannot be read ({}) and is not saved over in this run", spare.why);
    }
    // The damaged bytes are safe in their copy; the file goes so that no later reader takes it for progress.
    if (main.kind == Kind::Damaged && !result.keptAsidePath.empty() && !RoomBuildFileIsUnreadable(path))
        Files::Delete(path);
    Log::Warning("{}; no good backup ({}); the room starts from its definitions", state, backupState);
    result.data = RoomBuildData{};
    // The file's trouble decides the reported source, and the backup's counts only when the file
    // is missing. A damaged file with an unreadable backup gives Damaged; a missing file with an
    // unreadable backup gives Unreadable.
    const Kind cause = main.kind == Kind::Missing ? spare.kind : main.kind;
    result.source = cause == Kind::Unreadable ? Source::Unreadable : Source::Damaged;
    return result;
}

// True means that the file itself holds the data. A backup that could not be written is only
// logged, and a save that reached the backup alone returns false.
bool RoomBuildFile::Save(const std::string& path, const RoomBuildData& data) {
    if (path.empty()) return false;
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && !Files::CreateDirectories(path.substr(0, slash))) {
        Log::Error("could not create the directory of {}", path);
        return false;
    }
    const std::string text = ToText(data);
    // Saved with every save of the player record: a file and backup that already hold this text
    // stay as they are, so a grant pays for no room write.
    const std::string backup = BackupPath(path);
    // Both must match: a file that is up to date beside an old backup still goes on to the writes,
    // or the backup would stay behind.
    if (Files::Holds(path, text) && Files::Holds(backup, text)) return true;
    bool saved = false;
    if (RoomBuildFileIsUnreadable(path)) {
        Log::Warning("not saving over {}: it could not be read in this run", path);
    } else if (!Files::WriteAtomic(path, text)) {
        Log::Error("could not save the room build file {}", path);
    } else {
        saved = true;
    }
    // The backup still takes the progress when the file itself is off limits.
    if (!RoomBuildFileIsUnreadable(backup) && !Files::WriteAtomic(backup, text))
        Log::Warning("could not write the backup {}", backup);
    return saved;
}

// Fits saved flags to the definitions by position, and the result is always as long as the
// definitions. Equal counts are taken as the same layout and pass unchanged. Otherwise each spot
// is put in order again, with spotSizes cutting the flat list into spots: sizes 3 and 2 cover
// positions 0 to 2 and 3 to 4.
std::vector<std::shared_ptr<MetaBuildData>> RoomBuildFile::MatchToCatalogue(const std::vector<MetaBuildData>& fromFile,
                                                                            const std::vector<int>& spotSizes,
                                                                            const std::vector<MetaBuildData>& definitions,
                                                                            bool* changed) {
    std::vector<std::shared_ptr<MetaBuildData>> out;
    out.reserve(definitions.size());
    const bool same = fromFile.size() == definitions.size();
    if (changed) *changed = !same;
    // With 4 saved entries and 5 definitions, positions 0 to 3 come from the file and 4 from its
    // definition; saved entries past the last definition are dropped.
    for (size_t i = 0; i < definitions.size(); ++i)
        out.push_back(std::make_shared<MetaBuildData>(i < fromFile.size() ? fromFile[i] : definitions[i]));
    if (same) return out;

    size_t at = 0;
    for (int size : spotSizes) {
        // A negative size counts as zero and the end is held to the list, so sizes that add up to
        // too much cannot run past it.
        const size_t end = std::min(out.size(), at + static_cast<size_t>(std::max(size, 0)));
        bool built = false;
        bool unlocked = false;
        // Needs its own pass before the next loop overwrites canBuild: one unlocked variant,
        // wherever it stands in the spot, unlocks them all.
        for (size_t i = at; i < end; ++i) unlocked = unlocked || out[i]->canBuild;
        for (size_t i = at; i < end; ++i) {
            MetaBuildData& f = *out[i];
            // Taken from the definition, because after a change of count the saved flag may belong
            // to another variant.
            f.isDefaultSettingObj = definitions[i].isDefaultSettingObj;
            // A spot keeps at most one built variant, the first: built flags of true, false, true
            // become true, false, false.
            if (f.isBuilt && built) f.isBuilt = false;
            built = built || f.isBuilt;
            f.canBuild = unlocked;
        }
        at = end;
    }
    return out;
}

// The reset empties the set under the same lock, after which the next reads decide afresh which
// paths are off limits.
void RegisterRoomBuildFileStatics() {
    GameStatics::Register("RoomBuildFile unreadable files", [] {
        RoomBuildFileUnreadable& u = RoomBuildFileUnreadablePaths();
        std::lock_guard lock(u.mutex);
        u.paths.clear();
    });
}
