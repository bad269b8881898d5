#pragma once
// Small typed key/value store in one SQLite file. Every Set/Delete is its own committed,
// synced transaction, so a crash loses at most the write in progress.
// Without Open, the first call opens DataDirectory::Get() + "/prefs.sqlite".
// A value read with another type than it was stored with gives the default.
#include <string>

namespace tn {

class PlayerPrefs {
public:
    // Creates the file, its folder and the table if needed. A second copy, "<dbPath>.bak", is
    // refreshed at every clean Open and Close. A corrupt file (or one that is no database) is
    // moved aside to "<dbPath>.corrupt-<n>" and the store comes back from that copy when it is
    // sound, else a new one is started. The write-ahead log is kept near 1 MB. False only if
    // nothing could be opened; then reads give defaults and writes are dropped until the next
    // Open or Close.
    static bool Open(const std::string& dbPath);
    static void Close();
    static bool IsOpen();

    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Nothing to do: writes are committed as they happen. Kept for callers that expect it.
    static void Save();
};

} // namespace tn
