// A sub-stage file as the game loads it: the first stage's file is replaced by the input, the game
// starts headless, builds the board (parse, shuffle, layer scaling, sort, one tile per record), and
// the driver taps some of the tiles it reports. Promises under test: no crash on any file; start,
// idle and dump answer ok; a tile the board reports can be tapped and its screen point is a number.
#include "FuzzTarget.h"
#include "HeadlessGame.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <string>
#include <vector>

namespace {

constexpr size_t kMaxTaps = 6;

// The fixed opening of every run; taps on reported tiles follow.
const std::vector<std::string> kOpening = {"start", "idle 4", "dump"};

struct Run {
    std::vector<std::string> lines;  // sent so far
    std::vector<std::string> taps;   // still to send
    bool tapsChosen = false, done = false;

    std::optional<std::string> Next(const std::vector<std::string>& replies) {
        if (lines.size() < kOpening.size()) return Send(kOpening[lines.size()]);
        if (!tapsChosen) {
            tapsChosen = true;
            const nlohmann::json dump = nlohmann::json::parse(replies.back(), nullptr, false);
            if (!dump.is_discarded() && dump.contains("board") && dump["board"].is_array())
                for (const auto& t : dump["board"]) {
                    if (taps.size() >= kMaxTaps) break;
                    if (!t["layer"].is_number() || !t["x"].is_number() || !t["y"].is_number()) continue;
                    // Shortest round-trip text, so the driver finds the very same key.
                    taps.push_back(fmt::format("tap-tile {} {} {}", t["layer"].get<long long>(),
                                               t["x"].get<double>(), t["y"].get<double>()));
                }
        }
        if (!taps.empty()) {
            std::string line = taps.front();
            taps.erase(taps.begin());
            return Send(line);
        }
        if (!done) {
            done = true;
            return Send("dump");
        }
        return std::nullopt;
    }
    std::string Send(const std::string& line) {
        lines.push_back(line);
        return line;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Run run;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> replies = fuzz::RunHeadlessGame(
        {{"StageData/Normal/Stage0001/1.json", text}},
        [&run](const std::vector<std::string>& replies) { return run.Next(replies); });

    if (replies.size() != run.lines.size())
        fuzz::Fail(fmt::format("{} lines sent, {} replies", run.lines.size(), replies.size()), replies);
    for (size_t i = 0; i < replies.size(); ++i) {
        const nlohmann::json j = nlohmann::json::parse(replies[i], nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("ok") || !j["ok"].is_boolean())
            fuzz::Fail("reply to '" + run.lines[i] + "' is not a JSON object with a boolean \"ok\"", replies);
        const bool isTap = run.lines[i].rfind("tap-tile", 0) == 0;
        if (!isTap && !j["ok"].get<bool>()) fuzz::Fail("'" + run.lines[i] + "' failed", replies);
        // A tile taken earlier may be gone; one that answers must say where it was tapped.
        if (isTap && j["ok"].get<bool>() && !(j["x"].is_number() && j["y"].is_number()))
            fuzz::Fail("'" + run.lines[i] + "' answered ok without a screen point", replies);
    }
    return 0;
}
