/*
 * Guards a data directory with an exclusive flock on a file inside it, held for as long as the
 * descriptor stays open. HoldForThisRun settles the directory first, takes the lock through a
 * static object, and only then deletes leftover temp files.
 */
#include "storage/DataDirectoryLock.h"

#include "core/Log.h"
#include "storage/DataDirectory.h"
#include "storage/Files.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tn {

bool DataDirectoryLock::Acquire(const std::string& dir, std::string* why) {
    // Needed even for the same directory: flock belongs to the open file, so a second open here
    // would conflict with our own lock.
    Release();
    const std::string path = Files::Join(dir, ".lock");
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (why) *why = "cannot open '" + path + "': " + std::strerror(errno);
        return false;
    }
    int rc = 0;
    // LOCK_NB makes a held lock fail at once instead of waiting; only a signal interruption is
    // retried.
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
    if (rc != 0) {
        // Saved first because the pread below may overwrite errno.
        const int error = errno;
        if (why) {
            // The holder wrote its pid, for the message only.
            char buffer[32] = {};
            const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
            std::string holder = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
            while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
            *why = error == EWOULDBLOCK
                       ? "it is in use by another running game" + (holder.empty() ? "" : " (process " + holder + ")")
                       : "cannot lock '" + path + "': " + std::strerror(error);
        }
        ::close(fd);
        return false;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Truncation comes first so that a shorter pid leaves no old digits: "123" written over
    // "45678" would otherwise read "123", newline, "8". A failure here costs only the hint, since
    // the lock is already held.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
        Log::Debug("DataDirectoryLock: could not note the pid in '{}'", path);
    _fd = fd;
    return true;
}

void DataDirectoryLock::Release() {
    if (_fd < 0) return;
    ::close(_fd);  // drops the lock
    _fd = -1;
}

bool DataDirectoryLock::HoldForThisRun(const std::string& chosen) {
    if (!chosen.empty()) DataDirectory::Set(chosen);
    const std::string dir = DataDirectory::Get();
    // Static, so the descriptor outlives this call and the lock lasts for the run.
    static DataDirectoryLock lock;
    std::string why;
    if (!lock.Acquire(dir, &why)) {
        Log::Error("the data directory '{}' cannot be used: {}. Only one game may run on a data directory at a time, "
                   "so that neither overwrites the other's progress; close the other game or choose another "
                   "directory with --data-dir.",
                   dir, why);
        return false;
    }
    // Nobody else writes here while we hold the lock: what an interrupted save left is stale.
    Files::RemoveStaleTemps(dir, true);
    return true;
}

} // namespace tn
