#pragma once
// The real game, headless, in this process, as `triplenest --headless --driver` runs it: a fresh data
// folder per run, an assets overlay holding the caller's files, a fixed seed and start time. The
// driver's lines come from a callback, so a target can pick the next command from the replies so far.
#include "FuzzSupport.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fuzz {

struct OverlayFile {
    std::string path;  // resource path with extension ("StageData/Normal/Stage0001/1.json")
    std::string text;
};

// The next driver line, or nullopt to end the input; `replies` holds every reply line so far.
using NextLine = std::function<std::optional<std::string>(const std::vector<std::string>& replies)>;

// Every line the game wrote to standard output, in order.
std::vector<std::string> RunHeadlessGame(const std::vector<OverlayFile>& overlay, const NextLine& next);

} // namespace fuzz
