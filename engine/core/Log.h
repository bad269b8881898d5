/*
 * Offers one formatting helper per severity, all passing through Emit, which filters by level,
 * formats and hands the text to Write.
 */
#pragma once
// Plain diagnostic lines on standard error (standard output belongs to the automation driver).
#include <fmt/format.h>
#include <string_view>

namespace tn {

// The numeric order matters, because Emit compares levels. Silent lies above the four helper
// levels, so setting it mutes them all.
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Silent = 4 };

class Log {
public:
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    static void Write(LogLevel level, std::string_view text);
    // Tests can capture lines instead of printing them.
    static void SetSink(void (*sink)(LogLevel, std::string_view));

    template <typename... A> static void Debug(fmt::format_string<A...> f, A&&... a) { Emit(LogLevel::Debug, f, std::forward<A>(a)...); }
    template <typename... A> static void Info(fmt::format_string<A...> f, A&&... a) { Emit(LogLevel::Info, f, std::forward<A>(a)...); }
    template <typename... A> static void Warning(fmt::format_string<A...> f, A&&... a) { Emit(LogLevel::Warning, f, std::forward<A>(a)...); }
    template <typename... A> static void Error(fmt::format_string<A...> f, A&&... a) { Emit(LogLevel::Error, f, std::forward<A>(a)...); }

private:
    template <typename... A> static void Emit(LogLevel l, fmt::format_string<A...> f, A&&... a) {
        // Checked before formatting, so a dropped line costs no string. At level Warning (2), Info
        // (1) is dropped and Error (3) passes.
        if (l < Level()) return;
        Write(l, fmt::format(f, std::forward<A>(a)...));
    }
};

} // namespace tn
