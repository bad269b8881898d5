#pragma once
// What the fuzz targets share: a private folder, quiet logs, and how a broken promise is reported.
#include <string>
#include <vector>

namespace fuzz {

// A folder of this process (under TMPDIR), removed at exit.
const std::string& ProcessDir();
// A folder inside it for files a run may write (screenshots, records).
const std::string& ScratchDir();

// Log lines go nowhere unless TRIPLENEST_FUZZ_LOG is set (a fuzzer runs thousands of bad inputs);
// with it set, the headless game also prints its replies.
void QuietLogs();

// The start of a long text, for a failure message.
std::string Shown(const std::string& text, size_t limit = 400);

// A broken promise: prints why and the details, then aborts so the fuzzer keeps the input.
[[noreturn]] void Fail(const std::string& why, const std::vector<std::string>& details = {});

} // namespace fuzz
