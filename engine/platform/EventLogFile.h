#pragma once
// Append-only JSON-lines log in the data directory (the local analytics and attribution sinks).
// Each event is one line; a line is written whole with one write call, so a crash loses at most the
// line being written and never damages earlier ones.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tn {

class EventLogFile {
public:
    explicit EventLogFile(std::string fileName);
    void Append(const nlohmann::ordered_json& line);
    // Every line read back (tests and tools); unreadable lines are skipped.
    std::vector<nlohmann::ordered_json> ReadAll() const;
    std::string path() const;

private:
    std::string _fileName;
};

} // namespace tn
