#include "player/GameDataFile.h"

#include "common/GameStatics.h"
#include "core/Application.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "serialize/JsonUtility.h"
#include "storage/Files.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <type_traits>
#include <utility>

using namespace tn;

namespace {

// Files that existed but could not be read in this run. Saving over one would replace a record
// that may be whole (the disk or the descriptor table may recover) with one built from defaults.
struct Unreadable {
    std::mutex mutex;
    std::set<std::string> paths;
};

Unreadable& UnreadableFiles() {
    static Unreadable files;
    return files;
}

void MarkUnreadable(const std::string& path) {
    Unreadable& u = UnreadableFiles();
    std::lock_guard lock(u.mutex);
    u.paths.insert(path);
}

bool IsUnreadable(const std::string& path) {
    Unreadable& u = UnreadableFiles();
    std::lock_guard lock(u.mutex);
    return u.paths.contains(path);
}

// A member's JSON text for a log line, cut short.
std::string Shown(const Json& value) {
    std::string text = JsonUtility::Dump(value);
    if (text.size() > 40) {
        text.resize(37);
        text.append(3, '.');
    }
    return text;
}

// One member of the record; false (member untouched) when the JSON does not fit its type.
template <typename T> bool ReadMember(const Json& json, T& field) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        if (json.is_number_float()) {
            // Lossless only: a whole number inside the type's range.
            const double v = json.get<double>();
            if (!std::isfinite(v) || v != std::trunc(v) || v < static_cast<double>(std::numeric_limits<T>::min()) ||
                v > static_cast<double>(std::numeric_limits<T>::max()))
                return false;
            field = static_cast<T>(v);
            return true;
        }
    }
    return JsonUtility::FromJsonValueOverwrite(json, field);
}

// Date-time members that do not parse go back to their default, one by one.
void RepairDateFields(GameData& d, std::vector<std::string>* problems) {
    const GameData defaults;
    const std::pair<std::string GameData::*, const char*> dates[] = {
        {&GameData::lastRouletteUseDateTime, "lastRouletteUseDateTime"},
        {&GameData::firstEncountDateTime, "firstEncountDateTime"},
        {&GameData::lastDateTime, "lastDateTime"},
        {&GameData::lastDay, "lastDay"},
        {&GameData::lastPaidDateTimeUndoPackage, "lastPaidDateTimeUndoPackage"},
        {&GameData::lastPaidDateTimeShufflePackage, "lastPaidDateTimeShufflePackage"},
        {&GameData::lastPaidDateTimePutDownPackage, "lastPaidDateTimePutDownPackage"},
        {&GameData::lastStarterPackOpenedDateTime, "lastStarterPackOpenedDateTime"},
        {&GameData::lastUserEnterDateTime, "lastUserEnterDateTime"},
    };
    for (const auto& [member, name] : dates) {
        std::string& value = d.*member;
        // Empty until the player first clears a stage above 60.
        if (member == &GameData::lastStarterPackOpenedDateTime && value.empty()) continue;
        if (DateTime::Parse(value)) continue;
        if (problems)
            problems->push_back(fmt::format("{} '{}' is not a date-time; using its default '{}'", name,
                                            Shown(Json(value)), defaults.*member));
        value = defaults.*member;
    }
}

// Values a hand-edited or damaged file may hold that no rule of the game can make: each is clamped
// into its range, with a line saying so. A life cap below 1 would make every refill give nothing.
void GameDataFileClampRanges(GameData& d, std::vector<std::string>* problems) {
    const GameData defaults;
    auto note = [problems](const char* name, const std::string& was, const std::string& now) {
        if (problems) problems->push_back(fmt::format("{} {} is out of range; using {}", name, was, now));
    };
    if (d.coin < 0) {
        note("coin", std::to_string(d.coin), "0");
        d.coin = 0;
    }
    if (d.maxheartCount < 1) {
        note("maxheartCount", std::to_string(d.maxheartCount), std::to_string(defaults.maxheartCount));
        d.maxheartCount = defaults.maxheartCount;
    }
    const float maxInfinite = static_cast<float>(GameData::kMaxInfiniteSeconds);
    if (!(d.heartInfiniteTime >= 0.0f) || d.heartInfiniteTime > maxInfinite) {
        const float clamped = d.heartInfiniteTime > maxInfinite ? maxInfinite : 0.0f;
        note("heartInfiniteTime", fmt::format("{}", d.heartInfiniteTime), fmt::format("{}", clamped));
        d.heartInfiniteTime = clamped;
    }
}

// Nothing can be owed below zero: a negative debt would swallow the next reward of its kind.
void GameDataFileClampOwed(GameData& d, std::vector<std::string>* problems) {
    for (size_t i = 0; i < d.owedRewardAmounts.size(); ++i) {
        int32_t& owed = d.owedRewardAmounts[i];
        if (owed >= 0) continue;
        if (problems)
            problems->push_back(fmt::format("owedRewardAmounts[{}] ({}) is {}; owing 0 instead", i,
                                            EnumName(static_cast<eRewardType>(i)), owed));
        owed = 0;
    }
}

// What reading one file gave.
struct Read {
    enum class Kind { Good, Missing, Unreadable, Damaged } kind = Kind::Missing;
    std::string bytes;
    GameData data;
    std::string why;
    std::vector<std::string> problems;  // members that fell back to their default
};

Read ReadFile(const std::string& path) {
    Read r;
    int error = 0;
    std::optional<std::string> bytes = Files::ReadAll(path, error);
    if (!bytes) {
        r.kind = error == ENOENT ? Read::Kind::Missing : Read::Kind::Unreadable;
        r.why = std::strerror(error);
        if (r.kind == Read::Kind::Unreadable) MarkUnreadable(path);
        return r;
    }
    r.bytes = std::move(*bytes);
    r.kind = GameDataFile::Parse(r.bytes, r.data, &r.why, &r.problems) ? Read::Kind::Good : Read::Kind::Damaged;
    return r;
}

void ReportFieldProblems(const std::string& path, const Read& r) {
    for (const std::string& problem : r.problems) Log::Warning("{}: {}", path, problem);
}

// Temporary files of the record and its backup that a killed save left behind.
void RemoveOwnTemps(const std::string& path) {
    namespace fs = std::filesystem;
    std::string dir = fs::path(path).parent_path().string();
    if (dir.empty()) dir = ".";
    // Also those of the copies of damaged files ("GameData.txt.corrupt-....tmp-...").
    const std::string own[] = {fs::path(path).filename().string() + ".",
                               fs::path(GameDataFile::BackupPath(path)).filename().string() + "."};
    for (const std::string& name : Files::ListFiles(dir)) {
        if (!Files::IsTempName(name)) continue;
        for (const std::string& prefix : own)
            if (name.starts_with(prefix)) Files::Delete(Files::Join(dir, name));
    }
}

} // namespace

std::string GameDataFile::ToText(const GameData& data) {
    // The level's countdown of unlimited lives stops a frame below zero; what is saved never does.
    if (data.heartInfiniteTime < 0.0f) {
        Log::Warning("heartInfiniteTime {} is below 0; saved as 0", data.heartInfiniteTime);
        GameData saved = data;
        saved.heartInfiniteTime = 0.0f;
        return JsonUtility::ToJson(saved);
    }
    return JsonUtility::ToJson(data);
}

bool GameDataFile::Parse(std::string_view text, GameData& out, std::string* why, std::vector<std::string>* problems) {
    // Parsed here rather than by FromJson, which logs on its own: the caller reports once, in context.
    std::string error;
    const std::optional<Json> json = JsonUtility::ParseText(text, &error);
    if (!json || !json->is_object()) {
        if (why) *why = json ? std::string("it is not a JSON object") : "it is not JSON: " + error;
        return false;
    }
    out = GameData{};
    // A file from before the week field has none: the weekly check then goes by lastDay.
    out.dailyBonusWeekStartDay.clear();
    // Member by member, so one bad value costs that value only.
    TnVisitRecord(out, [&](const char* name, auto& field) {
        const auto member = json->find(name);
        if (member == json->end() || ReadMember(*member, field)) return;
        if (problems) problems->push_back(fmt::format("{} {} is of the wrong kind or range; using its default {}", name,
                                                      Shown(*member), Shown(JsonUtility::ToJsonValue(field))));
    });
    RepairDateFields(out, problems);
    GameDataFileClampRanges(out, problems);
    GameDataFileClampOwed(out, problems);
    return true;
}

std::string GameDataFile::PathInStorage(const std::string& suffix) {
    const std::string& root = Application::persistentDataPath();
    if (root.empty()) {
        Log::Warning("no storage directory set; {} is neither read nor written", suffix);
        return {};
    }
    return root + suffix;
}

std::string GameDataFile::BackupPath(const std::string& path) {
    constexpr std::string_view ext = ".txt";
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (path.size() >= nameStart + ext.size() + 1 && path.compare(path.size() - ext.size(), ext.size(), ext) == 0)
        return path.substr(0, path.size() - ext.size()) + ".bak.txt";
    return path + ".bak";
}

GameDataFile::LoadResult GameDataFile::Load(const std::string& path) {
    RemoveOwnTemps(path);
    LoadResult result;

    const std::string backup = BackupPath(path);
    Read main = ReadFile(path);
    if (main.kind == Read::Kind::Good) {
        ReportFieldProblems(path, main);
        Read spare = ReadFile(backup);
        result.data = std::move(main.data);
        result.source = Source::File;
        // Refresh the backup, unless it already holds this text or exists but cannot be read.
        if (spare.kind == Read::Kind::Unreadable)
            Log::Warning("cannot read the backup {} ({}); it is left as it is and not saved over in this run", backup,
                         spare.why);
        else if ((spare.kind == Read::Kind::Missing || spare.bytes != main.bytes) && !Files::WriteAtomic(backup, main.bytes))
            Log::Warning("could not refresh the backup {}", backup);
        return result;
    }

    // What became of the file, for the one log line below.
    std::string state;
    if (main.kind == Read::Kind::Damaged) {
        result.keptAsidePath = Files::CopyAside(path, main.bytes);
        state = fmt::format("{} is damaged ({}); kept aside as {}", path, main.why,
                            result.keptAsidePath.empty() ? std::string("nowhere (the copy failed)") : result.keptAsidePath);
    } else if (main.kind == Read::Kind::Unreadable) {
        state = fmt::format("cannot read {} ({}); it is left as it is and not saved over in this run", path, main.why);
    } else {
        state = fmt::format("{} is missing", path);
    }

    Read spare = ReadFile(backup);
    if (spare.kind == Read::Kind::Good) {
        // Put the good copy in place (one atomic replace) so every reader of the file sees the same
        // record; an unreadable file is never replaced.
        if (main.kind != Read::Kind::Unreadable && !IsUnreadable(path) && !Files::WriteAtomic(path, spare.bytes))
            Log::Warning("could not restore {} from {}", path, backup);
        Log::Warning("{}; going on from the backup {}", state, backup);
        ReportFieldProblems(backup, spare);
        result.data = std::move(spare.data);
        result.source = Source::Backup;
        return result;
    }

    std::string backupState = "there is none";
    if (spare.kind == Read::Kind::Damaged) {
        // A damaged backup is kept too; the next save writes a fresh one.
        const std::string aside = Files::CopyAside(backup, spare.bytes);
        if (!aside.empty()) Files::Delete(backup);
        backupState = fmt::format("the backup is damaged too ({}), kept aside as {}", spare.why,
                                  aside.empty() ? std::string("nowhere (the copy failed)") : aside);
        if (result.keptAsidePath.empty()) result.keptAsidePath = aside;
    } else if (spare.kind == Read::Kind::Unreadable) {
        backupState = fmt::format("the backup cannot be read ({}) and is not saved over in this run", spare.why);
    }

    if (main.kind == Read::Kind::Missing && spare.kind == Read::Kind::Missing) {
        result.source = Source::NewRecord;  // a first start
        return result;
    }
    // The damaged bytes are safe in their copy; the file goes so that no reader takes it for a record.
    if (main.kind == Read::Kind::Damaged && !result.keptAsidePath.empty()) Files::Delete(path);
    Log::Warning("{}; no good backup ({}); going on with a new record", state, backupState);
    result.data = GameData{};
    const Read::Kind cause = main.kind == Read::Kind::Missing ? spare.kind : main.kind;
    result.source = cause == Read::Kind::Unreadable ? Source::NewAfterOpenError : Source::NewAfterDamage;
    return result;
}

bool GameDataFile::Save(const std::string& path, const GameData& data) {
    const std::string text = ToText(data);
    const std::string backup = BackupPath(path);
    // A grant, the clear's queue and the stage's save can land in one frame: what the file and its
    // backup already hold is not synced to the disk again.
    if (Files::Holds(path, text) && Files::Holds(backup, text)) return true;
    bool saved = false;
    if (IsUnreadable(path)) {
        Log::Warning("not saving over {}: it could not be read in this run", path);
    } else if (!Files::WriteAtomic(path, text)) {
        Log::Error("could not save the player record to {}", path);
    } else {
        saved = true;
    }
    // The backup still takes the progress when the file itself is off limits.
    if (IsUnreadable(backup)) {
        if (saved) Log::Debug("not saving over the backup {}: it could not be read in this run", backup);
    } else if (!Files::WriteAtomic(backup, text)) {
        Log::Warning("could not write the backup {}", backup);
    }
    return saved;
}

void RegisterGameDataFileStatics() {
    GameStatics::Register("GameDataFile unreadable files", [] {
        Unreadable& u = UnreadableFiles();
        std::lock_guard lock(u.mutex);
        u.paths.clear();
    });
}
