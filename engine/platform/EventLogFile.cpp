/*
 * Appends events to a JSON-lines file and reads them back, opening the file anew on each call so
 * that no descriptor or position is held in between.
 */
#include "platform/EventLogFile.h"

#include "core/Application.h"
#include "core/Log.h"
#include "storage/Files.h"

#include <cstdio>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

namespace tn {

EventLogFile::EventLogFile(std::string fileName) : _fileName(std::move(fileName)) {}

std::string EventLogFile::path() const { return Files::Join(Application::persistentDataPath(), _fileName); }

void EventLogFile::Append(const nlohmann::ordered_json& line) {
    // With no data directory set, the event is dropped without a warning.
    if (Application::persistentDataPath().empty()) return;
    std::string text = line.dump() + "\n";
    std::string p = path();
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Warning("cannot append to {}", p);
        return;
    }
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n != static_cast<ssize_t>(text.size())) Log::Warning("short write to {}", p);
    ::close(fd);
}

std::vector<nlohmann::ordered_json> EventLogFile::ReadAll() const {
    std::vector<nlohmann::ordered_json> out;
    auto text = Files::ReadAll(path());
    // A file that cannot be read gives the same empty result as an empty log.
    if (!text) return out;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        // The false argument turns parse exceptions off, so a line cut short comes back as a
        // discarded value.
        auto j = nlohmann::ordered_json::parse(line, nullptr, false);
        if (!j.is_discarded()) out.push_back(std::move(j));
    }
    return out;
}

} // namespace tn
