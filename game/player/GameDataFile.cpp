#include "player/GameDataFile.h"

#include "core/Application.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "serialize/JsonUtility.h"
#include "storage/Files.h"

#include <fmt/format.h>

#include <optional>
#include <utility>

using namespace tn;

namespace {

bool DateFieldsParse(const GameData& d, std::string* why) {
    const std::pair<const char*, const std::string*> required[] = {
        {"lastRouletteUseDateTime", &d.lastRouletteUseDateTime},
        {"firstEncountDateTime", &d.firstEncountDateTime},
        {"lastDateTime", &d.lastDateTime},
        {"lastDay", &d.lastDay},
        {"lastPaidDateTimeUndoPackage", &d.lastPaidDateTimeUndoPackage},
        {"lastPaidDateTimeShufflePackage", &d.lastPaidDateTimeShufflePackage},
        {"lastPaidDateTimePutDownPackage", &d.lastPaidDateTimePutDownPackage},
        {"lastUserEnterDateTime", &d.lastUserEnterDateTime},
    };
    for (const auto& [name, value] : required) {
        if (DateTime::Parse(*value)) continue;
        if (why) *why = fmt::format("{} '{}' is not a date-time", name, *value);
        return false;
    }
    // Empty until the player first clears a stage above 60.
    if (!d.lastStarterPackOpenedDateTime.empty() && !DateTime::Parse(d.lastStarterPackOpenedDateTime)) {
        if (why) *why = fmt::format("lastStarterPackOpenedDateTime '{}' is not a date-time", d.lastStarterPackOpenedDateTime);
        return false;
    }
    return true;
}

// A name next to `path` that nothing uses yet: "<path>.corrupt-yyyyMMdd-HHmmss[-n]".
std::string AsideName(const std::string& path) {
    const DateTime now = Clock::Now();
    const std::string base = fmt::format("{}.corrupt-{:04}{:02}{:02}-{:02}{:02}{:02}", path, now.year(), now.month(),
                                         now.day(), now.hour(), now.minute(), now.second());
    std::string name = base;
    for (int n = 1; Files::Exists(name); ++n) name = fmt::format("{}-{}", base, n);
    return name;
}

// Moves a damaged file out of the way so that no later save overwrites it. Falls back to
// copying the bytes when the rename is refused. Empty when neither worked.
std::string KeepAside(const std::string& path, const std::optional<std::string>& bytes) {
    const std::string aside = AsideName(path);
    if (Files::Rename(path, aside)) return aside;
    if (bytes && Files::WriteAtomic(aside, *bytes)) return aside;
    return {};
}

std::optional<GameData> ReadGood(const std::string& path, std::optional<std::string>& bytes, std::string& why) {
    bytes = Files::ReadAll(path);
    if (!bytes) {
        why = "it cannot be read";
        return std::nullopt;
    }
    GameData data;
    if (!GameDataFile::Parse(*bytes, data, &why)) return std::nullopt;
    return data;
}

// Refreshes the backup from a good text; skipped when it already holds that text.
void RefreshBackup(const std::string& path, const std::string& text) {
    const std::string backup = GameDataFile::BackupPath(path);
    if (Files::Exists(backup))
        if (std::optional<std::string> current = Files::ReadAll(backup); current && *current == text) return;
    if (!Files::WriteAtomic(backup, text)) Log::Warning("could not refresh the backup {}", backup);
}

} // namespace

std::string GameDataFile::ToText(const GameData& data) { return JsonUtility::ToJson(data); }

bool GameDataFile::Parse(std::string_view text, GameData& out, std::string* why) {
    // Parsed here rather than by FromJson, which logs on its own: the caller reports once, in context.
    std::string error;
    const std::optional<Json> json = JsonUtility::ParseText(text, &error);
    if (!json || !json->is_object()) {
        if (why) *why = json ? std::string("it is not a JSON object") : "it is not JSON: " + error;
        return false;
    }
    JsonUtility::FromJsonValue(*json, out);
    return DateFieldsParse(out, why);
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
    LoadResult result;
    if (!Files::Exists(path)) {
        result.source = Source::NewRecord;
        return result;
    }

    std::optional<std::string> bytes;
    std::string why;
    if (std::optional<GameData> good = ReadGood(path, bytes, why)) {
        result.data = std::move(*good);
        result.source = Source::File;
        RefreshBackup(path, *bytes);
        return result;
    }

    result.keptAsidePath = KeepAside(path, bytes);
    const std::string aside = result.keptAsidePath.empty() ? std::string("nowhere (could not move it)") : result.keptAsidePath;

    const std::string backup = BackupPath(path);
    std::optional<std::string> backupBytes;
    std::string backupWhy = "there is none";
    if (Files::Exists(backup)) {
        if (std::optional<GameData> good = ReadGood(backup, backupBytes, backupWhy)) {
            // Put the good copy back in place, so every reader of the file sees the same record.
            if (!Files::WriteAtomic(path, *backupBytes)) Log::Warning("could not restore {} from {}", path, backup);
            Log::Warning("{} is damaged ({}); kept aside as {}; going on from the backup {}", path, why, aside, backup);
            result.data = std::move(*good);
            result.source = Source::Backup;
            return result;
        }
        // A damaged backup is kept too; the next save writes a fresh one.
        KeepAside(backup, backupBytes);
    }
    Log::Warning("{} is damaged ({}); kept aside as {}; no good backup ({}); going on with a new record", path, why,
                 aside, backupWhy);
    result.data = GameData{};
    result.source = Source::NewAfterDamage;
    return result;
}

bool GameDataFile::Save(const std::string& path, const GameData& data) {
    const std::string text = ToText(data);
    if (!Files::WriteAtomic(path, text)) {
        Log::Error("could not save the player record to {}", path);
        return false;
    }
    if (!Files::WriteAtomic(BackupPath(path), text)) Log::Warning("could not write the backup {}", BackupPath(path));
    return true;
}
