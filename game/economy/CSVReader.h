#pragma once
// The catalogue tables: comma-separated text resources with a header line. Each data line becomes
// one dictionary from header text to a cell value (a whole number, a decimal number or text).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One cell: a 32-bit integer, a 32-bit float or text. Readers turn it back into text before
// parsing it their own way, so "300" and 300 read alike.
class CSVValue {
public:
    CSVValue() = default;
    CSVValue(int32_t v) : _v(v) {}
    CSVValue(float v) : _v(v) {}
    CSVValue(std::string v) : _v(std::move(v)) {}

    bool IsInt() const { return std::holds_alternative<int32_t>(_v); }
    bool IsFloat() const { return std::holds_alternative<float>(_v); }
    bool IsText() const { return std::holds_alternative<std::string>(_v); }
    int32_t Int() const { return std::get<int32_t>(_v); }
    float Float() const { return std::get<float>(_v); }
    const std::string& Text() const { return std::get<std::string>(_v); }

    // Integers in decimal, floats in their shortest exact form ("4.99"), text as it is; the same
    // on every machine whatever its locale.
    std::string ToString() const;

    // A cell's text after quote trimming: a plain integer ("-12") that fits 32 bits, else a plain
    // decimal number ("4.99", "-0.5"), else the text itself.
    static CSVValue FromCell(std::string text);

    friend bool operator==(const CSVValue&, const CSVValue&) = default;

private:
    std::variant<int32_t, float, std::string> _v{std::string()};
};

// One data line: header text to value, and the line of the file it came from (1-based, for
// reports about the data).
struct CSVRow {
    std::map<std::string, CSVValue, std::less<>> values;
    int line = 0;
    // Cells on the line and in the header: a line with fewer was cut short, and its trailing
    // columns are missing rather than blank.
    int cellCount = 0;
    int headerCount = 0;
    bool IsCutShort() const { return cellCount < headerCount; }

    const CSVValue* Find(std::string_view header) const {
        auto it = values.find(header);
        return it == values.end() ? nullptr : &it->second;
    }
    bool Has(std::string_view header) const { return Find(header) != nullptr; }
};

class CSVReader {
public:
    // A comma ends a cell only when an even number of double quotes follow it on the line.
    static constexpr std::string_view SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
    // CR LF, LF CR, LF or CR each end a line (tried in that order).
    static constexpr std::string_view LINE_SPLIT_RE = "\r\n|\n\r|\n|\r";
    // Stripped from both ends of every cell; spaces are kept.
    static constexpr std::string_view TRIM_CHARS = "\"";

    // The table at a resource path ("CSV/Item"); nothing when no text resource is there.
    static std::optional<std::vector<CSVRow>> Read(const std::string& file);

    // The rows of a table's text. A header alone gives no rows; blank lines and lines whose first
    // cell is empty are skipped; a cell left empty is absent from its row; a line with fewer cells
    // than the header keeps what it has and says so (CSVRow::IsCutShort).
    static std::vector<CSVRow> Parse(std::string_view text);

    // The pieces of `text` between the breaks of LINE_SPLIT_RE.
    static std::vector<std::string_view> SplitLines(std::string_view text);
    // The cells of one line, cut at the commas SPLIT_RE picks.
    static std::vector<std::string_view> SplitCells(std::string_view line);
};
