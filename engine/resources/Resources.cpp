/*
 * Finds asset files by resource path in a root folder and the overlays laid over it, and returns
 * them as text, JSON or a file path. The folder list lives in the current engine context, so
 * setting a root or overlay affects that context's lookups. Single lookups go from the latest
 * overlay down to the root and stop at the first match; LoadAllText goes the other way and lets
 * later folders replace earlier entries, so overlays win in both. Resource paths are checked by
 * IsSafe before any folder is searched, and a failed lookup gives an empty result.
 */
#include "resources/Resources.h"

#include "core/EngineContext.h"
#include "core/Log.h"
#include "serialize/JsonUtility.h"
#include "storage/Files.h"

#include <array>
#include <filesystem>
#include <map>
#include <string_view>

#ifndef TN_DEFAULT_ASSETS_DIR
#define TN_DEFAULT_ASSETS_DIR "assets"
#endif

namespace fs = std::filesystem;

namespace tn {
namespace {

// Lookup order of LoadText; also decides which file wins when a folder holds several.
constexpr std::array<std::string_view, 4> kTextSuffixes = {"", ".txt", ".json", ".csv"};

struct Folders {
    std::string root = TN_DEFAULT_ASSETS_DIR;
    std::vector<std::string> overlays; // in the order added
};

Folders& Shared() { return EngineContext::Current().Get<Folders>(); }

// Latest overlay first, root last.
std::vector<std::string> SearchOrder() {
    const Folders& f = Shared();
    std::vector<std::string> dirs(f.overlays.rbegin(), f.overlays.rend());
    dirs.push_back(f.root);
    return dirs;
}

bool IsFile(const std::string& path) {
    // Passing an error_code makes a missing or unreachable path come back as false instead of an
    // exception.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Resource paths stay inside the asset folders.
bool IsSafe(const std::string& path, bool allowEmpty) {
    bool safe = (allowEmpty || !path.empty()) && !path.starts_with('/') && path.find('\0') == std::string::npos;
    // Checks one part between slashes at a time, so "a/../b" is refused while "a..b/c" passes.
    // When no slash is left, find gives npos and min turns it into the end of the string.
    for (std::size_t start = 0; safe && start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        safe = std::string_view(path).substr(start, end - start) != "..";
        start = end + 1;
    }
    if (!safe) Log::Warning("Resources: rejected resource path '{}': it must stay inside the asset folder", path);
    return safe;
}

// First existing file <dir>/<path><suffix>, folders outermost; "" if none.
template <typename Suffixes> std::string Find(const std::string& path, const Suffixes& suffixes) {
    // An overlay's level.json therefore beats the root's level.txt, although .txt comes before
    // .json in the suffixes.
    for (const std::string& dir : SearchOrder())
        for (std::string_view suffix : suffixes) {
            std::string candidate = Files::Join(dir, path);
            candidate += suffix;
            if (IsFile(candidate)) return candidate;
        }
    return "";
}

std::string FindText(const std::string& path) {
    if (!IsSafe(path, false)) return "";
    const std::string file = Find(path, kTextSuffixes);
    if (file.empty()) Log::Warning("Resources: no text asset '{}' (tried .txt, .json, .csv)", path);
    return file;
}

// Preference among files of one resource path (lower wins): none, .txt, .json, .csv; -1: not text.
// Stage sub-stage files may have no extension at all ("1").
int TextRank(const fs::path& file) {
    // Only the last extension counts, and case matters: "a.b.txt" ranks 1, "1" ranks 0 and "a.TXT"
    // is not text.
    const std::string ext = file.extension().string();
    for (std::size_t i = 0; i < kTextSuffixes.size(); ++i)
        if (ext == kTextSuffixes[i]) return static_cast<int>(i);
    return -1;
}

} // namespace

void Resources::SetRoot(const std::string& dir) { Shared().root = dir; }
std::string Resources::Root() { return Shared().root; }
void Resources::AddOverlay(const std::string& dir) { Shared().overlays.push_back(dir); }
void Resources::ClearOverlays() { Shared().overlays.clear(); }

// The empty suffix is tried first, so a path may also name its extension, as in "level.json".
std::optional<std::string> Resources::LoadText(const std::string& path) {
    const std::string file = FindText(path);
    if (file.empty()) return std::nullopt;
    return Files::ReadAll(file);
}

std::vector<TextAsset> Resources::LoadAllText(const std::string& folder) {
    if (!IsSafe(folder, true)) return {};
    std::string prefix = folder;
    while (prefix.ends_with('/')) prefix.pop_back();

    struct Found {
        std::string file;
        int rank;
    };
    std::map<std::string, Found> byPath; // sorted by resource path
    bool anyFolder = false;
    const std::vector<std::string> order = SearchOrder();
    for (auto dir = order.rbegin(); dir != order.rend(); ++dir) { // root first, so overlays replace
        const fs::path base = Files::Join(*dir, prefix);
        std::error_code ec;
        // A folder absent from some of the asset folders is normal; the warning below comes only
        // when none has it.
        if (!fs::is_directory(base, ec)) continue;
        anyFolder = true;
        // Ranks are compared within one asset folder only. Merging into byPath directly would let
        // the root's .txt hold its place against an overlay's .csv of the same resource.
        std::map<std::string, Found> here;
        for (fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            std::error_code entryError;
            if (it->path().filename().string().starts_with('.')) {
                // Skipping the entry alone would not stop the iterator from entering a hidden
                // folder and listing its files.
                if (it->is_directory(entryError)) it.disable_recursion_pending();
                continue;
            }
            const int rank = TextRank(it->path());
            if (rank < 0 || !it->is_regular_file(entryError)) continue;
            // With the prefix "levels", the file levels/a/1.txt becomes the resource "levels/a/1",
            // always with forward slashes.
            const std::string relative = it->path().lexically_relative(base).replace_extension().generic_string();
            const std::string resource = prefix.empty() ? relative : prefix + "/" + relative;
            const auto [slot, added] = here.try_emplace(resource, Found{it->path().string(), rank});
            // Directory order is unspecified, so 1.json may turn up before 1.txt; the lower rank
            // takes the slot either way.
            if (!added && rank < slot->second.rank) slot->second = Found{it->path().string(), rank};
        }
        // An error ends the listing early, but the files found up to then are still used.
        if (ec) Log::Warning("Resources: could not list all of '{}': {}", base.string(), ec.message());
        for (auto& [resource, found] : here) byPath.insert_or_assign(resource, std::move(found));
    }
    if (!anyFolder) Log::Warning("Resources: no asset folder '{}'", folder);

    std::vector<TextAsset> assets;
    assets.reserve(byPath.size());
    // The order is that of strings, not numbers: "levels/10" comes before "levels/2".
    for (const auto& [resource, found] : byPath) {
        std::optional<std::string> text = Files::ReadAll(found.file);
        if (!text) continue; // logged by ReadAll
        assets.push_back({fs::path(resource).filename().string(), resource, std::move(*text)});
    }
    return assets;
}

// Gives nullopt for a missing file, a failed read and text that does not parse; the warning for
// the last names the file actually chosen.
std::optional<Json> Resources::LoadJson(const std::string& path) {
    const std::string file = FindText(path);
    if (file.empty()) return std::nullopt;
    const std::optional<std::string> text = Files::ReadAll(file);
    if (!text) return std::nullopt;
    std::string error;
    std::optional<Json> value = JsonUtility::ParseText(*text, &error);
    if (!value) Log::Warning("Resources: '{}' is not valid JSON: {}", file, error);
    return value;
}

std::string Resources::ResolveFile(const std::string& path, std::initializer_list<const char*> exts) {
    if (!IsSafe(path, false)) return "";
    std::vector<std::string> suffixes = {""};
    // "png" and ".png" mean the same, and an empty string stays the bare path. The exact path is
    // tried first, then the extensions in the order given. A null pointer in exts is not allowed.
    for (const char* ext : exts) suffixes.push_back(ext[0] == '.' || ext[0] == '\0' ? ext : std::string(".") + ext);
    return Find(path, suffixes); // not found is left to the caller, which knows what the file was for
}

// Broader than LoadText: any extension will do, so "music/theme" exists when a folder holds
// music/theme.ogg.
bool Resources::Exists(const std::string& path) {
    if (!IsSafe(path, false)) return false;
    const fs::path resource(path);
    const std::string leaf = resource.filename().string();
    for (const std::string& dir : SearchOrder()) {
        const std::string exact = Files::Join(dir, path);
        if (IsFile(exact)) return true;
        std::error_code ec;
        for (fs::directory_iterator it(fs::path(exact).parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path name = it->path().filename();
            std::error_code entryError;
            // stem drops the last extension only, so "a.b.png" answers to "a.b" and not to "a".
            if (name.stem() == leaf && name.has_extension() && it->is_regular_file(entryError)) return true;
        }
    }
    return false;
}

} // namespace tn
