/*
 * Reads, replaces, lists and removes files through POSIX calls and std::filesystem, reporting file
 * errors by return value and, in many cases, a log line. A write goes to a uniquely named
 * temporary file beside its target, is synced, and is then renamed over it, so the target holds
 * either the old content or the new. The temporary names follow a pattern that the cleanup
 * recognises later, so the code that builds them and the code that matches them must change
 * together. The process token and name counter are shared by the whole process, while the read
 * fault hook lives in the current engine context behind one mutex.
 */
#include "storage/Files.h"

#include "core/Clock.h"
#include "core/EngineContext.h"
#include "core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tn {
namespace {

// A single write may take only part of the data, so this loops over the rest. A return of 0 counts
// as failure, since retrying it could loop forever; empty data succeeds without a call.
bool WriteFully(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// 16 hex digits drawn once per process. Containers restart with the same pids, so the pid and
// a counter alone could meet a name an earlier run left behind.
const std::string& ProcessToken() {
    static const std::string token = [] {
        unsigned char bytes[8] = {};
        std::size_t got = 0;
        while (got < sizeof bytes) {
            const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got < sizeof bytes) { // no entropy source: time and address still differ between runs
            // Overwrites all eight bytes, including random ones that may have arrived before the
            // failure.
            const auto mix = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                             reinterpret_cast<std::uintptr_t>(&got);
            std::memcpy(bytes, &mix, sizeof bytes);
        }
        static const char digits[] = "0123456789abcdef";
        std::string hex;
        for (const unsigned char b : bytes) {
            // High half first, so byte 0xA7 becomes "a7"; eight bytes give the 16 digits
            // IsTempName insists on.
            hex += digits[b >> 4];
            hex += digits[b & 15];
        }
        return hex;
    }();
    return token;
}

// The temporary file sits in the target's own directory because rename cannot cross file systems.
// The atomic counter gives threads writing the same path at once different names.
std::string TempPathFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + ProcessToken() + "-" + std::to_string(counter++);
}

// Empty text is refused, so a name with a missing part, such as "a.tmp--1", does not pass as a
// temporary one.
bool AllOf(std::string_view text, bool (*accept)(char)) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!accept(c)) return false;
    return true;
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); }

std::mutex faultMutex;
struct ReadFaultState {
    Files::ReadFault hook;
};
Files::ReadFault& ReadFaultHook() { return EngineContext::Current().Get<ReadFaultState>().hook; }

// Returns 0 for no fault, otherwise the errno value to report. The hook runs with the mutex held,
// so it must not call ReadAll or SetReadFault itself.
int InjectedReadError(const std::string& path) {
    std::lock_guard lock(faultMutex);
    return ReadFaultHook() ? ReadFaultHook()(path) : 0;
}

// Makes the rename itself durable; some file systems refuse fsync on directories (EINVAL).
bool SyncDirectoryOf(const std::string& path) {
    std::string dir = fs::path(path).parent_path().string();
    // A bare file name such as "save.json" has no parent path; its directory is the current one.
    if (dir.empty()) dir = ".";
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

} // namespace

std::optional<std::string> Files::ReadAll(const std::string& path) {
    int error = 0;
    std::optional<std::string> data = ReadAll(path, error);
    if (!data) Log::Warning("Files: cannot read '{}': {}", path, std::strerror(error));
    return data;
}

// Silent variant: error is 0 on success and an errno value on failure, which lets callers such as
// Holds probe a missing file without a warning.
std::optional<std::string> Files::ReadAll(const std::string& path, int& error) {
    error = InjectedReadError(path);
    if (error != 0) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return std::nullopt;
    }
    std::string data;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved at once because the close below may change errno. Bytes read before the
            // failure are dropped, so a caller never gets part of a file.
            error = errno; // EISDIR for a directory, EIO for a failing disk
            break;
        }
        if (n == 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (error != 0) return std::nullopt;
    return data;
}

void Files::SetReadFault(ReadFault fault) {
    std::lock_guard lock(faultMutex);
    ReadFaultHook() = std::move(fault);
}

// Accepts "<name>.tmp-<pid>-<counter>" and the same with a 16-digit hex token in the middle. The
// last ".tmp-" counts, and something must stand before it.
bool Files::IsTempName(std::string_view name) {
    const std::size_t mark = name.rfind(".tmp-");
    if (mark == std::string_view::npos || mark == 0) return false;
    std::string_view rest = name.substr(mark + 5);
    std::vector<std::string_view> parts;
    // Splits at the dashes: "12-ab-3" pushes "12" and "ab" and leaves "3" for the push after the
    // loop.
    for (std::size_t dash; (dash = rest.find('-')) != std::string_view::npos; rest.remove_prefix(dash + 1))
        parts.push_back(rest.substr(0, dash));
    parts.push_back(rest);
    if (parts.size() == 2) return AllOf(parts[0], IsDigit) && AllOf(parts[1], IsDigit);
    return parts.size() == 3 && AllOf(parts[0], IsDigit) && parts[1].size() == 16 && AllOf(parts[1], IsHexDigit) &&
           AllOf(parts[2], IsDigit);
}

// The pid in a name is not compared with running processes, so call this only while nothing is
// saving into the directory. A directory that cannot be opened yields 0.
int Files::RemoveStaleTemps(const std::string& dir, bool recursive) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        const std::string name = it->path().filename().string();
        // Linked directories are not entered, which keeps the cleanup inside the tree and out of
        // link cycles.
        if (recursive && it->is_directory(typeError) && !it->is_symlink(typeError)) {
            removed += RemoveStaleTemps(it->path().string(), true);
        } else if (it->is_regular_file(typeError) && IsTempName(name)) {
            std::error_code removeError;
            // A file that is already gone makes remove return false without an error, and is
            // neither counted nor warned about.
            if (fs::remove(it->path(), removeError)) ++removed;
            else if (removeError) Log::Warning("Files: cannot remove the leftover '{}': {}", it->path().string(), removeError.message());
        }
    }
    if (removed > 0) Log::Info("Files: removed {} temporary file(s) left by an interrupted save in '{}'", removed, dir);
    return removed;
}

// A missing or unreadable file counts as not holding the data.
bool Files::Holds(const std::string& path, std::string_view data) {
    int error = 0;
    const std::optional<std::string> current = ReadAll(path, error);
    return current && *current == data;
}

bool Files::WriteAtomic(const std::string& path, std::string_view data) {
    std::string temp = TempPathFor(path);
    // O_EXCL makes creation fail if the name exists. The rename later gives the target this new
    // file's mode, not the one it had before.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // A leftover of the same name (as unlikely as it is) is skipped, never reused or a reason to fail.
    for (int retry = 0; fd < 0 && errno == EEXIST && retry < 8; ++retry) {
        temp = TempPathFor(path);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    }
    if (fd < 0) {
        Log::Error("Files: cannot create '{}': {}", temp, std::strerror(errno));
        return false;
    }
    const char* step = nullptr;
    int error = 0;
    // Copies errno immediately, as the close and unlink that follow can overwrite it.
    const auto fail = [&](const char* what) { step = what; error = errno; };
    // The data must reach the disk before the rename; otherwise a power loss could leave the final
    // name on incomplete content.
    if (!WriteFully(fd, data)) fail("write");
    else if (::fsync(fd) != 0) fail("sync");
    // The close runs even after a failure, to release the descriptor, but the first failing step
    // stays the one reported.
    if (::close(fd) != 0 && !step) fail("close");
    if (!step && ::rename(temp.c_str(), path.c_str()) != 0) fail("rename");
    if (step) {
        ::unlink(temp.c_str());
        Log::Error("Files: cannot replace '{}' ({} failed: {})", path, step, std::strerror(error));
        return false;
    }
    // By now the new content is in place, so a failed directory sync only warns.
    if (!SyncDirectoryOf(path)) Log::Warning("Files: wrote '{}' but could not sync its directory", path);
    return true;
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::IsDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool Files::CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    std::error_code checkError;
    // The check decides, not the result of the creation: an existing directory is a success, while
    // a regular file at this path fails.
    if (!fs::is_directory(path, checkError)) {
        Log::Error("Files: cannot create directory '{}': {}", path, ec ? ec.message() : "not a directory");
        return false;
    }
    return true;
}

// Deleting a file that does not exist succeeds, since remove sets no error for it.
bool Files::Delete(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) {
        Log::Error("Files: cannot delete '{}': {}", path, ec.message());
        return false;
    }
    return true;
}

bool Files::DeleteRecursive(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) {
        Log::Error("Files: cannot delete '{}': {}", path, ec.message());
        return false;
    }
    return true;
}

// An existing file at the destination is replaced. Nothing is synced here, unlike in WriteAtomic.
bool Files::Rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        Log::Error("Files: cannot rename '{}' to '{}': {}", from, to, ec.message());
        return false;
    }
    return true;
}

std::vector<std::string> Files::ListFiles(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
    }
    // An error midway discards the names gathered so far, so a partial list is not mistaken for a
    // full one.
    if (ec) {
        Log::Warning("Files: cannot list '{}': {}", dir, ec.message());
        return {};
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Files::Join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    // Leaves exactly one slash at the seam: "saves/" and "/a.json" give "saves/a.json". An "a" of
    // only slashes becomes empty, so "/" and "x" give "/x".
    const std::size_t head = a.find_last_not_of('/');
    const std::size_t tail = b.find_first_not_of('/');
    const std::string left = head == std::string::npos ? "" : a.substr(0, head + 1);
    const std::string right = tail == std::string::npos ? "" : b.substr(tail);
    return left + "/" + right;
}

// Stores the given bytes under a new name, leaves the file at path alone, and returns that name,
// or an empty string if the write fails. Further copies within the same second get "-1", "-2" and
// so on.
std::string Files::CopyAside(const std::string& path, std::string_view bytes) {
    const DateTime now = Clock::Now();
    const std::string base = fmt::format("{}.corrupt-{:04}{:02}{:02}-{:02}{:02}{:02}", path, now.year(), now.month(),
                                         now.day(), now.hour(), now.minute(), now.second());
    std::string aside = base;
    for (int n = 1; Exists(aside); ++n) aside = fmt::format("{}-{}", base, n);
    return WriteAtomic(aside, bytes) ? aside : std::string{};
}

} // namespace tn
