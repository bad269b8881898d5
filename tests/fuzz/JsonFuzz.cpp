// The JSON reader and writer under the records. Promises under test: any text parses or is refused
// without a crash; what our writer prints parses again to a value that prints the same (compact and
// pretty alike); a record read from any text writes text that reads back to the same record.
#include "FuzzTarget.h"
#include "FuzzSupport.h"

#include "board/MapData.h"
#include "player/GameData.h"
#include "serialize/JsonUtility.h"

#include <string>
#include <string_view>

using tn::JsonUtility;

namespace {

template <typename T> void RecordRoundTrip(std::string_view text, const char* name) {
    T first;
    if (!JsonUtility::FromJson(text, first)) return;
    const std::string written = JsonUtility::ToJson(first);
    T second;
    if (!JsonUtility::FromJson(written, second))
        fuzz::Fail(std::string(name) + ": our own output does not read back", {fuzz::Shown(written)});
    const std::string rewritten = JsonUtility::ToJson(second);
    if (rewritten != written)
        fuzz::Fail(std::string(name) + ": a record changed through write and read", {fuzz::Shown(written), fuzz::Shown(rewritten)});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const std::optional<tn::Json> value = JsonUtility::ParseText(text, &error)) {
        const std::string compact = JsonUtility::Dump(*value);
        const std::string pretty = JsonUtility::Dump(*value, true);
        for (const std::string* out : {&compact, &pretty}) {
            std::string again;
            const std::optional<tn::Json> reread = JsonUtility::ParseText(*out, &again);
            if (!reread) fuzz::Fail("our own output does not parse: " + again, {fuzz::Shown(*out)});
            // Invalid UTF-8 is replaced on the first write, so the second must print the same.
            if (JsonUtility::Dump(*reread) != compact)
                fuzz::Fail("a value changed through write and parse", {fuzz::Shown(compact), fuzz::Shown(JsonUtility::Dump(*reread))});
        }
    } else if (error.empty()) {
        fuzz::Fail("refused text without a reason");
    }
    RecordRoundTrip<MapData>(text, "MapData");
    RecordRoundTrip<GameData>(text, "GameData");
    return 0;
}
