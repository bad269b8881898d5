#pragma once
// Read-only game assets, addressed by resource paths relative to the asset folder and
// written without extension ("levels/level_01"). Overlay folders (mods, test data) are
// searched before the root, the latest added first. Paths that would leave these folders
// (absolute, or with a ".." part) are rejected with a log line.
// Configure the folders before loading from other threads; lookups do not lock.
#include "resources/TextAsset.h"
#include "serialize/Json.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace tn {

class Resources {
public:
    // Default: the compile definition TN_DEFAULT_ASSETS_DIR.
    static void SetRoot(const std::string& dir);
    static std::string Root();
    static void AddOverlay(const std::string& dir);
    static void ClearOverlays();

    // First of <path>, <path>.txt, <path>.json, <path>.csv, tried in each folder in turn.
    static std::optional<std::string> LoadText(const std::string& path);

    // Every .txt/.json/.csv below `folder` ("" for all), sub-folders included, sorted by
    // resource path in plain byte order ("level_10" before "level_2"). A file in an overlay
    // replaces the one with the same resource path in the root. Names starting with '.'
    // (editor and system files) are skipped.
    static std::vector<TextAsset> LoadAllText(const std::string& folder);

    // LoadText parsed as JSON; nullopt, with a log line naming the file, if it is not JSON.
    static std::optional<Json> LoadJson(const std::string& path);

    // Full file system path of a binary asset, trying `path` itself and then each extension
    // (".png" or "png") in each folder in turn; "" if none exists. Only a rejected path is
    // logged: callers such as sprite loading report a missing file with their own context.
    static std::string ResolveFile(const std::string& path, std::initializer_list<const char*> exts);

    // True if a file with this resource path exists, with any extension or none.
    static bool Exists(const std::string& path);
};

} // namespace tn
