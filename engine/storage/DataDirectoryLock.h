#pragma once
// One game per data directory: the lock file "<dir>/.lock" is held (flock) for the whole run, so
// a second window on the same saves cannot overwrite the first one's progress. The system drops
// the lock when the process ends, however it ends, so a crash never leaves the directory locked.
#include <string>

namespace tn {

class DataDirectoryLock {
public:
    DataDirectoryLock() = default;
    ~DataDirectoryLock() { Release(); }
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    // False when another process holds the directory (or the lock file cannot be made); *why says
    // which, naming the other process when known.
    bool Acquire(const std::string& dir, std::string* why = nullptr);
    void Release();
    bool held() const { return _fd >= 0; }

    // For the app, before anything reads or writes saves: resolves the data directory as
    // DataDirectory does (`chosen` as given on the command line, empty for the default), holds it
    // until the process ends and removes temporary files interrupted saves left in it. False, with
    // a log line for the player, when another instance already runs there.
    static bool HoldForThisRun(const std::string& chosen);

private:
    int _fd = -1;
};

} // namespace tn
