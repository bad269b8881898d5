// The catalogue table reader. Promises under test: any text reads without a crash; the line and
// cell cutters lose no character; a row holds only header keys and no empty cell; every value
// written as text reads back as the same value, whatever the machine's locale.
#include "FuzzTarget.h"
#include "FuzzSupport.h"

#include "economy/CSVReader.h"

#include <charconv>
#include <string>
#include <string_view>

namespace {

size_t Joined(const std::vector<std::string_view>& pieces) {
    size_t n = 0;
    for (std::string_view p : pieces) n += p.size();
    return n;
}

size_t Count(std::string_view text, char c) {
    size_t n = 0;
    for (char x : text) n += x == c;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> lines = CSVReader::SplitLines(text);
    const size_t breaks = Count(text, '\r') + Count(text, '\n');
    // Every CR and LF belongs to a break, every other character to a line.
    if (Joined(lines) != text.size() - breaks)
        fuzz::Fail("lines lost or gained characters", {fuzz::Shown(std::string(text))});
    for (std::string_view line : lines) {
        const std::vector<std::string_view> cells = CSVReader::SplitCells(line);
        if (Joined(cells) + cells.size() - 1 != line.size())
            fuzz::Fail("cells lost or gained characters", {fuzz::Shown(std::string(line))});
    }

    const std::vector<CSVRow> rows = CSVReader::Parse(text);
    if (!lines.empty() && rows.size() >= lines.size()) fuzz::Fail("more rows than data lines");
    const std::vector<std::string_view> header = lines.empty() ? std::vector<std::string_view>{} : CSVReader::SplitCells(lines[0]);
    for (const CSVRow& row : rows) {
        if (row.line < 2 || static_cast<size_t>(row.line) > lines.size()) fuzz::Fail("a row names a line the text lacks");
        for (const auto& [key, value] : row.values) {
            bool known = false;
            for (std::string_view h : header) known = known || h == key;
            if (!known) fuzz::Fail("a row holds a key the header lacks", {fuzz::Shown(key)});
            const std::string written = value.ToString();
            if (written.empty()) fuzz::Fail("an empty cell was kept", {fuzz::Shown(key)});
            // Readers parse the text again: it must read as itself, and a number as the same number.
            if (CSVValue::FromCell(written).ToString() != written)
                fuzz::Fail("a value's text does not read back as itself", {fuzz::Shown(written)});
            if (value.IsFloat()) {
                float again = 0;
                auto [end, ec] = std::from_chars(written.data(), written.data() + written.size(), again, std::chars_format::fixed);
                if (ec != std::errc() || end != written.data() + written.size() || again != value.Float())
                    fuzz::Fail("a number does not read back as itself", {fuzz::Shown(written)});
            }
        }
    }
    return 0;
}
