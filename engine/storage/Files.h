#pragma once
// File system helpers that never throw: failures log one line and return false/nullopt.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tn {

class Files {
public:
    static std::optional<std::string> ReadAll(const std::string& path);
    // Does not log, so the caller can tell a missing file from one it cannot read: on nullopt,
    // *error is ENOENT when nothing is at `path`, else the errno of the failed open or read.
    static std::optional<std::string> ReadAll(const std::string& path, int& error);
    // The file at `path` reads back as exactly `data` (false when it is missing or unreadable; no
    // log line): a save that would write the same bytes again can be skipped.
    static bool Holds(const std::string& path, std::string_view data);

    // Replaces `path` so that readers (and a crash at any moment) see either the old
    // content or the new one, never a mix: writes "<path>.tmp-<pid>-<token>-<n>" (the token is
    // random per process, so a reused pid never meets an old name), syncs it, renames it over
    // `path`, then syncs the directory. On failure the old file is kept.
    // A crash before the rename can leave that temp file behind; `path` itself is intact.
    static bool WriteAtomic(const std::string& path, std::string_view data);
    // True for names WriteAtomic gives its temp files (also those of older builds: "<x>.tmp-<pid>-<n>").
    static bool IsTempName(std::string_view name);
    // Deletes the temp files a killed writer left directly in `dir` (and below it when `recursive`).
    // Only for a directory no one else is writing to. Returns how many were removed.
    static int RemoveStaleTemps(const std::string& dir, bool recursive = false);
    // Keeps a damaged file's bytes under a new name next to it, "<path>.corrupt-yyyyMMdd-HHmmss[-n]"
    // (wall clock; a name nothing uses yet), written atomically. The file itself stays until its
    // owner replaces it, so a crash at any moment leaves it or its replacement in place.
    // The new name, or empty when the copy could not be written.
    static std::string CopyAside(const std::string& path, std::string_view bytes);

    // Test seam: when set, every ReadAll first asks it; a non-zero errno fails that read as if
    // the system had (EMFILE, EIO, EACCES...). Empty restores normal reads.
    using ReadFault = std::function<int(const std::string& path)>;
    static void SetReadFault(ReadFault fault);

    static bool Exists(const std::string& path);
    static bool IsDirectory(const std::string& path);
    // True if the directory exists afterwards.
    static bool CreateDirectories(const std::string& path);
    // Both true if nothing is left at `path` afterwards (also when it never existed).
    // Delete removes a file or an empty directory; DeleteRecursive removes a whole tree.
    static bool Delete(const std::string& path);
    static bool DeleteRecursive(const std::string& path);
    static bool Rename(const std::string& from, const std::string& to);
    // Names (not paths) of the regular files directly in `dir`, sorted; empty on failure.
    static std::vector<std::string> ListFiles(const std::string& dir);
    // "a" + "b" -> "a/b", with exactly one '/' between; an empty side yields the other.
    static std::string Join(const std::string& a, const std::string& b);
};

} // namespace tn
