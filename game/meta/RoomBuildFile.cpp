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
    std::mutex mutex;
    std::set<std::string> paths;
};

RoomBuildFileUnreadable& RoomBuildFileUnreadablePaths() {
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

std::string RoomBuildFile::PathFor(const std::string& roomName) {
    const std::string dir = Directory();
    return dir.empty() ? std::string{} : dir + "/" + roomName + ".txt";
}

std::string RoomBuildFile::ToText(const RoomBuildData& data) { return JsonUtility::ToJson(data); }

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

RoomBuildFile::LoadResult RoomBuildFile::Load(const std::string& path) {
    LoadResult result;
    if (path.empty()) return result;
    int error = 0;
    std::optional<std::string> bytes = Files::ReadAll(path, error);
    if (!bytes) {
        if (error == ENOENT) {
            RoomBuildFileForgetUnreadable(path);
            return result;
        }
        RoomBuildFileMarkUnreadable(path);
        Log::Warning("cannot read {} ({}); the room starts from its definitions and the file is not saved over in this run",
                     path, std::strerror(error));
        result.source = Source::Unreadable;
        return result;
    }
    RoomBuildFileForgetUnreadable(path);
    std::string why;
    if (Parse(*bytes, result.data, &why)) {
        result.source = Source::File;
        return result;
    }
    result.data = RoomBuildData{};
    result.source = Source::Damaged;
    const std::string aside = Files::CopyAside(path, *bytes);
    if (!aside.empty()) {
        result.keptAsidePath = aside;
        // The bytes are safe in their copy; the file goes so that no later reader takes it for progress.
        Files::Delete(path);
        Log::Warning("{} is damaged ({}); kept aside as {}; the room starts from its definitions", path, why, aside);
    } else {
        // Without a copy the file must stay: never saved over in this run.
        RoomBuildFileMarkUnreadable(path);
        Log::Warning("{} is damaged ({}) and could not be copied aside; it is left as it is and the room starts "
                     "from its definitions",
                     path, why);
    }
    return result;
}

bool RoomBuildFile::Save(const std::string& path, const RoomBuildData& data) {
    if (path.empty()) return false;
    if (RoomBuildFileIsUnreadable(path)) {
        Log::Warning("not saving over {}: it could not be read in this run", path);
        return false;
    }
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && !Files::CreateDirectories(path.substr(0, slash))) {
        Log::Error("could not create the directory of {}", path);
        return false;
    }
    const std::string text = ToText(data);
    // Saved with every save of the player record: a file that already holds this text stays as it
    // is, so a grant pays for no room write.
    int error = 0;
    if (const std::optional<std::string> current = Files::ReadAll(path, error); current && *current == text) return true;
    if (!Files::WriteAtomic(path, text)) {
        Log::Error("could not save the room build file {}", path);
        return false;
    }
    return true;
}

std::vector<std::shared_ptr<MetaBuildData>> RoomBuildFile::MatchToCatalogue(const std::vector<MetaBuildData>& fromFile,
                                                                            const std::vector<int>& spotSizes,
                                                                            const std::vector<MetaBuildData>& definitions,
                                                                            bool* changed) {
    std::vector<std::shared_ptr<MetaBuildData>> out;
    out.reserve(definitions.size());
    const bool same = fromFile.size() == definitions.size();
    if (changed) *changed = !same;
    for (size_t i = 0; i < definitions.size(); ++i)
        out.push_back(std::make_shared<MetaBuildData>(i < fromFile.size() ? fromFile[i] : definitions[i]));
    if (same) return out;

    size_t at = 0;
    for (int size : spotSizes) {
        const size_t end = std::min(out.size(), at + static_cast<size_t>(std::max(size, 0)));
        bool built = false;
        bool unlocked = false;
        for (size_t i = at; i < end; ++i) unlocked = unlocked || out[i]->canBuild;
        for (size_t i = at; i < end; ++i) {
            MetaBuildData& f = *out[i];
            f.isDefaultSettingObj = definitions[i].isDefaultSettingObj;
            if (f.isBuilt && built) f.isBuilt = false;
            built = built || f.isBuilt;
            f.canBuild = unlocked;
        }
        at = end;
    }
    return out;
}

void RegisterRoomBuildFileStatics() {
    GameStatics::Register("RoomBuildFile unreadable files", [] {
        RoomBuildFileUnreadable& u = RoomBuildFileUnreadablePaths();
        std::lock_guard lock(u.mutex);
        u.paths.clear();
    });
}
