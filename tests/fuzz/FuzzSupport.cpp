/*
 * Gives a fuzz process one temporary folder, made on first use and kept for all its runs, with a
 * scratch folder inside it. Failures print to standard error and abort, which is how the fuzzer
 * notices them.
 */
#include "FuzzSupport.h"

#include "core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace fuzz {
namespace {

std::string MakeProcessDir() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the six X characters in place, so the
    // string must be writable and afterwards holds the real path.
    std::string pattern = (fs::path(tmp && *tmp ? tmp : "/tmp") / "tn-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("tn-fuzz: mkdtemp");
        std::abort();
    }
    return pattern;
}

void Discard(tn::LogLevel, std::string_view) {}

} // namespace

const std::string& ProcessDir() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string* dir = [] {
        auto* d = new std::string(MakeProcessDir());
        std::atexit([] {
            std::error_code ec;
            // The error_code overload does not report a failed removal by throwing, which would
            // terminate the process inside an exit handler.
            fs::remove_all(ProcessDir(), ec);
        });
        return d;
    }();
    return *dir;
}

const std::string& ScratchDir() {
    static const std::string dir = [] {
        const fs::path p = fs::path(ProcessDir()) / "scratch";
        fs::create_directories(p);
        return p.string();
    }();
    return dir;
}

void QuietLogs() {
    if (!std::getenv("TRIPLENEST_FUZZ_LOG")) tn::Log::SetSink(&Discard);
}

std::string Shown(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text;
    // The limit counts bytes, so a multi-byte character may be cut, and the result is four bytes
    // longer than the limit.
    std::string out(text, 0, limit);
    out.append(" ...");
    return out;
}

void Fail(const std::string& why, const std::vector<std::string>& details) {
    std::fprintf(stderr, "tn-fuzz: %s\n", why.c_str());
    for (size_t i = 0; i < details.size(); ++i) std::fprintf(stderr, "  [%zu] %s\n", i, details[i].c_str());
    std::fflush(stderr);
    // Abort runs no exit handlers, so the process folder stays on disk after a failure.
    std::abort();
}

} // namespace fuzz
