/*
 * Holds the process-wide log level and sink, and sends finished lines to the sink or, without one,
 * to standard error.
 */
#include "core/Log.h"

#include <cstdio>

namespace tn {
namespace {
LogLevel g_level = LogLevel::Info;
void (*g_sink)(LogLevel, std::string_view) = nullptr;
const char* Tag(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        default: return "";
    }
}
} // namespace

void Log::SetLevel(LogLevel level) { g_level = level; }
LogLevel Log::Level() { return g_level; }
void Log::SetSink(void (*sink)(LogLevel, std::string_view)) { g_sink = sink; }

// Does not check the level; Emit does that. The explicit length is needed because a string_view
// may lack a terminating zero.
void Log::Write(LogLevel level, std::string_view text) {
    if (g_sink) { g_sink(level, text); return; }
    std::fprintf(stderr, "[%s] %.*s\n", Tag(level), static_cast<int>(text.size()), text.data());
}

} // namespace tn
