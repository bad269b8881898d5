#pragma once
// Collects warnings and errors while alive, so tests can check what was reported and
// expected failures stay out of the test output.
#include "core/Log.h"

#include <string>
#include <string_view>
#include <vector>

namespace tn::test {

class LogCapture {
public:
    LogCapture() { Lines().clear(); Log::SetSink(&Collect); }
    ~LogCapture() { Log::SetSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Problems() const { return Lines(); }
    void Clear() { Lines().clear(); }

private:
    static std::vector<std::string>& Lines() { static std::vector<std::string> lines; return lines; }
    static void Collect(LogLevel level, std::string_view text) {
        if (level >= LogLevel::Warning) Lines().emplace_back(text);
    }
};

} // namespace tn::test
