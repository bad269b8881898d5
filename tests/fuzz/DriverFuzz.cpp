// The driver's command lines against the real headless game. Promises under test: every line that
// is not blank or a comment gets exactly one JSON object reply with a boolean "ok", whatever bytes it
// holds; a reported "now" is a date-time in the driver's own form; the process neither crashes nor
// hangs.
//
// Inputs are scripts, one command a line. To keep one run short, time commands are bounded (longer
// ones are skipped or shortened), `autoplay` and `crash-at` (a deliberate SIGKILL) are skipped, and
// screenshots go to the scratch folder.
// With TRIPLENEST_FUZZ_VALID_UTF8 set, lines that are not UTF-8 are skipped: a way to look past
// that known fault while it is open.
#include "FuzzTarget.h"
#include "HeadlessGame.h"

#include "core/DateTime.h"
#include "driver/Driver.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr long long kMaxFramesPerLine = 240;
constexpr long long kMaxFramesPerInput = 1200;
constexpr int kMaxLines = 64;
constexpr int kMaxStarts = 3;

template <typename T> bool Number(const std::string& s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// Frames a line may run (an upper bound), or -1 when it must be skipped.
long long FrameCost(const Driver::Args& w) {
    const std::string& c = w[0];
    if (c == "frames" && w.size() == 2) {
        long long n;
        return Number(w[1], n) && n > kMaxFramesPerLine ? -1 : kMaxFramesPerLine;
    }
    if (c == "wait" && w.size() == 2) {
        double s;
        return Number(w[1], s) && !(s * 60 <= kMaxFramesPerLine) ? -1 : kMaxFramesPerLine;
    }
    if (c == "autoplay") return -1;
    if (c == "crash-at") return -1;  // it ends the process with SIGKILL on purpose
    if (c == "tap" || c == "tap-tile" || c == "key" || c == "press" || c == "resume") return 2;
    return 0;
}

const bool kValidUtf8Only = std::getenv("TRIPLENEST_FUZZ_VALID_UTF8") != nullptr;

bool IsUtf8(const std::string& s) {
    try {
        (void)nlohmann::json(s).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

struct Script {
    std::string_view rest;
    long long frames = 0;
    int lines = 0, starts = 0;
    int expectedReplies = 0;
    bool quit = false;

    // The next line to run, with its expected reply counted; nullopt at the end.
    std::optional<std::string> Next() {
        while (!quit && !rest.empty() && lines < kMaxLines) {
            const size_t nl = rest.find('\n');
            std::string line(rest.substr(0, nl));
            rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
            Driver::Args words;
            std::string error;
            if (!Driver::Tokenize(line, words, error)) {
                ++lines;
                ++expectedReplies;
                return line;
            }
            if (words.empty()) return line;  // no reply due
            if (kValidUtf8Only && !IsUtf8(line)) continue;
            if (words[0] == "idle") {
                // `idle` waits 30 s by default; a shorter wait keeps runs fast.
                double s;
                if (words.size() == 1 || (words.size() == 2 && Number(words[1], s) && !(s * 60 <= kMaxFramesPerLine)))
                    line = "idle 4";
            } else if (words[0] == "screenshot" && words.size() == 2) {
                line = "screenshot \"" + fuzz::ScratchDir() + "/shot.png\"";
            } else if (words[0] == "start" && ++starts > kMaxStarts) {
                continue;
            }
            const long long cost = words[0] == "idle" ? kMaxFramesPerLine : FrameCost(words);
            if (cost < 0 || frames + cost > kMaxFramesPerInput) continue;
            frames += cost;
            ++lines;
            ++expectedReplies;
            if (words[0] == "quit") quit = true;
            return line;
        }
        return std::nullopt;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Script script;
    script.rest = std::string_view(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> replies =
        fuzz::RunHeadlessGame({}, [&script](const std::vector<std::string>&) { return script.Next(); });

    if (static_cast<int>(replies.size()) != script.expectedReplies)
        fuzz::Fail("expected " + std::to_string(script.expectedReplies) + " replies, got " +
                       std::to_string(replies.size()),
                   replies);
    for (const std::string& r : replies) {
        const nlohmann::json j = nlohmann::json::parse(r, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("ok") || !j["ok"].is_boolean())
            fuzz::Fail("a reply is not a JSON object with a boolean \"ok\": " + r, replies);
        if (j.contains("now") && !(j["now"].is_string() && tn::DateTime::Parse(j["now"].get<std::string>())))
            fuzz::Fail("a reply's \"now\" is not \"yyyy-MM-dd HH:mm:ss\": " + r, replies);
    }
    return 0;
}
