/*
 * Turns a comma-separated text resource into rows of typed values keyed by column name. Read loads
 * the text; Parse cuts it with SplitLines, takes the first line as the header, cuts the others
 * with SplitCells and types each cell with CSVValue::FromCell. The split functions return views
 * into the text, which must outlive them; Parse copies what it keeps into the rows.
 */
#include "economy/CSVReader.h"

#include "resources/Resources.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "-"? digits
bool IsPlainInteger(std::string_view s) {
    // A lone "-" or an empty text leaves no digits and is refused.
    size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (!IsDigit(s[i])) return false;
    return true;
}

// "-"? digits ("." digits?)?  or  "-"? "." digits
bool IsPlainDecimal(std::string_view s) {
    // "5." and ".5" pass; ".", "1.2.3" and "1e3" do not.
    size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
    size_t digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i])) ++digits;
        else if (s[i] == '.' && !point) point = true;
        else return false;
    }
    return digits > 0;
}

} // namespace

std::string CSVValue::ToString() const {
    if (IsInt()) return fmt::format("{}", Int());
    if (IsFloat()) {
        // "-0" would read back as the whole number 0; a price of minus nothing is nothing.
        if (Float() == 0.0f) return "0";
        std::string shortest = fmt::format("{}", Float());
        if (shortest.find('e') == std::string::npos) return shortest;
        // Readers take plain decimals only: write the float's exact value without an exponent.
        std::string fixed = fmt::format("{:.150f}", static_cast<double>(Float()));
        // The smallest float step is 2 to the power -149, so 150 places lose nothing. Trimming
        // stops at the point, which protects the zeros of the whole part; a bare point is removed
        // next.
        fixed.erase(fixed.find_last_not_of('0') + 1);
        if (fixed.back() == '.') fixed.pop_back();
        return fixed;
    }
    return Text();
}

CSVValue CSVValue::FromCell(std::string text) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // A whole number too big for int32_t goes on to the float test, so 3000000000 becomes a float.
    // What fits neither stays text.
    if (IsPlainInteger(text)) {
        int32_t v = 0;
        auto [end, ec] = std::from_chars(first, last, v);
        if (ec == std::errc() && end == last) return CSVValue(v);
    }
    if (IsPlainDecimal(text)) {
        float v = 0;
        auto [end, ec] = std::from_chars(first, last, v, std::chars_format::fixed);
        if (ec == std::errc() && end == last && std::isfinite(v)) return CSVValue(v);
    }
    return CSVValue(std::move(text));
}

// Blank lines are kept, so a line's position still gives its number in the file. Text ending in a
// break yields one last empty line, which Parse skips.
std::vector<std::string_view> CSVReader::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        // A CR LF or LF CR pair is one break.
        const bool pair = i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c;
        i += pair ? 2 : 1;
        start = i;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// A comma cuts only when an even number of quotes follows it. In 1,"2,3",x the commas have 2, 1
// and 0 quotes after them, so the middle one stays inside its cell.
std::vector<std::string_view> CSVReader::SplitCells(std::string_view line) {
    // Quotes from each position to the end of the line, so every comma is judged in one pass.
    std::vector<uint32_t> quotesAfter(line.size() + 1, 0);
    for (size_t i = line.size(); i-- > 0;) quotesAfter[i] = quotesAfter[i + 1] + (line[i] == '"');
    std::vector<std::string_view> cells;
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != ',' || quotesAfter[i + 1] % 2 != 0) continue;
        cells.push_back(line.substr(start, i - start));
        start = i + 1;
    }
    cells.push_back(line.substr(start));
    return cells;
}

std::vector<CSVRow> CSVReader::Parse(std::string_view text) {
    std::vector<CSVRow> rows;
    const std::vector<std::string_view> lines = SplitLines(text);
    if (lines.size() <= 1) return rows;
    const std::vector<std::string_view> header = SplitCells(lines[0]);
    for (size_t n = 1; n < lines.size(); ++n) {
        const std::vector<std::string_view> cells = SplitCells(lines[n]);
        // Tests the raw cell before trimming: a line starting with a comma is dropped, one whose
        // first cell is a space is kept.
        if (cells.empty() || cells[0].empty()) continue;
        CSVRow row;
        row.line = static_cast<int>(n + 1);
        row.cellCount = static_cast<int>(cells.size());
        row.headerCount = static_cast<int>(header.size());
        // Cells beyond the header are ignored, and columns beyond the last cell are absent from
        // the row.
        const size_t count = std::min(header.size(), cells.size());
        for (size_t j = 0; j < count; ++j) {
            std::string_view cell = cells[j];
            const size_t from = cell.find_first_not_of(TRIM_CHARS);
            cell = from == std::string_view::npos ? std::string_view() : cell.substr(from);
            const size_t to = cell.find_last_not_of(TRIM_CHARS);
            cell = to == std::string_view::npos ? std::string_view() : cell.substr(0, to + 1);
            std::string value;
            value.reserve(cell.size());
            for (char c : cell)
                if (c != '\\') value.push_back(c);
            // A blank optional column is simply not there.
            if (value.empty()) continue;
            // The header name is used exactly as written, untrimmed. When a name repeats, its last
            // non-blank cell wins.
            row.values.insert_or_assign(std::string(header[j]), CSVValue::FromCell(std::move(value)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<std::vector<CSVRow>> CSVReader::Read(const std::string& file) {
    // An absent table is the caller's to report, with what it was for.
    if (!tn::Resources::Exists(file)) return std::nullopt;
    std::optional<std::string> text = tn::Resources::LoadText(file);
    if (!text) return std::nullopt;
    return Parse(*text);
}
