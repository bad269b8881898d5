// The table reader: lines, cells, quotes and backslashes as the designers' tables use them; numbers
// read and written alike on every machine; a blank cell is simply not there.
#include "economy/CSVReader.h"

#include "engine/storage/TestDirectory.h"
#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cells = std::vector<std::pair<std::string, CSVValue>>;

struct TableCase {
    const char* name;
    std::string text;
    std::vector<Cells> rows;
};

// GoogleTest finds this by its name and argument type, so a failing case is shown by its name and
// not as raw bytes.
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

// Puts the type of each value next to its text, since the number 5 and the text "5" would
// otherwise look the same in a failure.
std::string Describe(const CSVRow& row) {
    std::string out = "{";
    for (const auto& [k, v] : row.values)
        out += "[" + k + "]=" + (v.IsInt() ? "int " : v.IsFloat() ? "float " : "text ") + v.ToString() + " ";
    return out + "}";
}

class CSVTables : public ::testing::TestWithParam<TableCase> {};

TEST_P(CSVTables, ReadAsTheDesignersWroteThem) {
    const TableCase& c = GetParam();
    const std::vector<CSVRow> rows = CSVReader::Parse(c.text);
    ASSERT_EQ(rows.size(), c.rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // Must have the same type as CSVRow::values, comparator included, or the two maps could
        // not be compared. Whole maps are compared, so a key left behind by a blank cell fails the
        // case just as a wrong value does.
        std::map<std::string, CSVValue, std::less<>> expected(c.rows[i].begin(), c.rows[i].end());
        EXPECT_EQ(rows[i].values, expected) << "row " << i << ": " << Describe(rows[i]);
    }
}

const std::string kHead = "Name,Item Id,Amount\n";

// Some results depend on the order of the steps. A cell written as backslash, quote, A, quote
// loses only its closing quote before the backslash goes, which leaves a quote in front of A. 1\2
// becomes the integer 12, as numbers are read after the backslashes are gone, and a lone backslash
// ends up blank and so absent. Under a repeated header the later cell wins unless it is blank: 1
// and 2 give 2, 1 and a blank give 1. In the odd-quote row the first comma has one quote after it
// and is not cut; the second has none and is.
INSTANTIATE_TEST_SUITE_P(
    Cases, CSVTables,
    ::testing::Values(
        TableCase{"HeaderOnly", "Name,Item Id,Amount", {}},
        TableCase{"HeaderAndFinalBreak", "Name,Item Id,Amount\r\n", {}},
        TableCase{"Empty", "", {}},
        TableCase{"FinalBreakAddsNoRow", kHead + "A,1,5\n", {{{"Name", std::string("A")}, {"Item Id", 1}, {"Amount", 5}}}},
        TableCase{"CrLf", "Name,Amount\r\nA,1\r\nB,2", {{{"Name", std::string("A")}, {"Amount", 1}}, {{"Name", std::string("B")}, {"Amount", 2}}}},
        TableCase{"LfCrIsOneBreak", "Name,Amount\n\rA,1\n\rB,2\n\r", {{{"Name", std::string("A")}, {"Amount", 1}}, {{"Name", std::string("B")}, {"Amount", 2}}}},
        TableCase{"CrAlone", "Name,Amount\rA,1\rB,2", {{{"Name", std::string("A")}, {"Amount", 1}}, {{"Name", std::string("B")}, {"Amount", 2}}}},
        TableCase{"BlankLinesBetween", "Name,Amount\r\n\r\nA,1\n\n\r\n\nB,2\r\r", {{{"Name", std::string("A")}, {"Amount", 1}}, {{"Name", std::string("B")}, {"Amount", 2}}}},
        TableCase{"QuotedListIsOneCell", kHead + "A,\"1, 2, 3\",\"10,20,30\"\n",
                  {{{"Name", std::string("A")}, {"Item Id", std::string("1, 2, 3")}, {"Amount", std::string("10,20,30")}}}},
        TableCase{"RowWithEmptyFirstCellSkipped", kHead + ",1,5\nB,2,6\n", {{{"Name", std::string("B")}, {"Item Id", 2}, {"Amount", 6}}}},
        TableCase{"SpacesAreKept", " Name,Amount \n A , 5\n", {{{" Name", std::string(" A ")}, {"Amount ", std::string(" 5")}}}},
        TableCase{"OnlyOuterQuotesGo", "Name,Amount\n\"\"A\"\"B\"\"\",\"\"\"7\"\n", {{{"Name", std::string("A\"\"B")}, {"Amount", 7}}}},
        TableCase{"BackslashesGoAfterTheQuotes", "Name,Amount\n\\\"A\",C:\\\\x\\y\nB\\,1\\2\n",
                  {{{"Name", std::string("\"A")}, {"Amount", std::string("C:xy")}}, {{"Name", std::string("B")}, {"Amount", 12}}}},
        TableCase{"NumbersAndText", "A,B,C,D,E,F,G\nx,12,-3,4.99,12.7%,1e5,99999999999\n",
                  {{{"A", std::string("x")}, {"B", 12}, {"C", -3}, {"D", 4.99f}, {"E", std::string("12.7%")}, {"F", std::string("1e5")},
                    {"G", 99999999999.0f}}}},
        TableCase{"BlankCellsAreAbsent", "Name,Gem,US,Sale,IAP_ID\nA,,,\"\",\nB,300,\\,,x\n",
                  {{{"Name", std::string("A")}}, {{"Name", std::string("B")}, {"Gem", 300}, {"IAP_ID", std::string("x")}}}},
        TableCase{"ShortLinesAndCellsBeyondTheHeader", "A,B,C\nx\ny,1,2,3,4\n",
                  {{{"A", std::string("x")}}, {{"A", std::string("y")}, {"B", 1}, {"C", 2}}}},
        TableCase{"LaterSameHeaderWins", "A,B,B\nx,1,2\ny,1,\n", {{{"A", std::string("x")}, {"B", 2}}, {{"A", std::string("y")}, {"B", 1}}}},
        TableCase{"OddQuoteCountsCutWhereThePatternCuts", "A,B,C\nx,\"y,z\n", {{{"A", std::string("x,\"y")}, {"B", std::string("z")}}}}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

// The hand-written cutter against the published patterns, run by a regular expression engine.
std::vector<std::string> SplitByPattern(const std::string& text, std::string_view pattern) {
    const std::regex re{std::string(pattern)};
    std::vector<std::string> pieces;
    // Each match ends one piece and the next piece starts right behind it. What follows the last
    // match is added after the loop even when empty, so n matches give n + 1 pieces: an empty text
    // gives one empty piece and two commas give three.
    auto start = text.cbegin();
    for (std::sregex_iterator it(text.cbegin(), text.cend(), re), end; it != end; ++it) {
        pieces.emplace_back(start, (*it)[0].first);
        start = (*it)[0].second;
    }
    pieces.emplace_back(start, text.cend());
    return pieces;
}

template <typename Views> std::vector<std::string> Strings(const Views& views) { return {views.begin(), views.end()}; }

TEST(CSVSplitting, CutsExactlyWhereThePublishedPatternsCut) {
    const std::vector<std::string> lines = {
        "", ",", ",,", "a", "a,b", "\"a,b\",c", "a,\"b,c", "\"\"\"\",\"", "a,\"\"b,c\"\",d", "\"x\",\"1, 2\",\"\"",
        "Name,Item Id,Amount,Gem,US,Sale,IAP_ID", "\",\",\",\"", "a\"b\"c,d\"e", ",\"", "\",",
    };
    for (const std::string& line : lines)
        EXPECT_EQ(Strings(CSVReader::SplitCells(line)), SplitByPattern(line, CSVReader::SPLIT_RE)) << line;
    const std::vector<std::string> texts = {"", "a", "a\n", "\n", "\r\n", "\n\r", "\r\r\n\n", "a\n\r\nb", "a\r\n\rb\n\n\r\r",
                                            "x\ry\nz\r\nw\n\rv"};
    for (const std::string& text : texts)
        EXPECT_EQ(Strings(CSVReader::SplitLines(text)), SplitByPattern(text, CSVReader::LINE_SPLIT_RE)) << text.size();
}

TEST(CSVRows, KnowTheirLineInTheFile) {
    const std::vector<CSVRow> rows = CSVReader::Parse("H\r\n\r\nA\r\n,skipped\r\nB\n\rC");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].line, 3);
    EXPECT_EQ(rows[1].line, 5);
    EXPECT_EQ(rows[2].line, 6);
}

// A line with fewer cells than the header was cut short; blank cells and extra cells are not.
TEST(CSVRows, KnowWhetherTheirLineWasCutShort) {
    struct Case { const char* line; bool cutShort; };
    // A blank cell and a missing one both leave no value in the row, so only the cell count tells
    // "a,," from "a". A comma inside quotes adds no cell: the last line has two cells against
    // three headers.
    const Case cases[] = {{"a,1,2", false}, {"a,,", false}, {"a,1,2,3", false}, {"a,1", true}, {"a", true},
                          {"a,\"1, 2\"", true}};
    for (const Case& c : cases) {
        const std::vector<CSVRow> rows = CSVReader::Parse(std::string("H,X,Y\n") + c.line);
        ASSERT_EQ(rows.size(), 1u) << c.line;
        EXPECT_EQ(rows[0].IsCutShort(), c.cutShort) << c.line;
        EXPECT_EQ(rows[0].headerCount, 3) << c.line;
    }
}

TEST(CSVValues, ReadAndWriteNumbersTheSameUnderAnyLocale) {
    // A decimal-comma locale when the machine has one; the reader must not care either way.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // setlocale returns null for a locale the machine lacks, so the loop stops at the first one
    // that works. With none of them the parse runs in the locale the test started in.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name)) break;
    const std::vector<CSVRow> rows = CSVReader::Parse("A,B,C,D,E\n4.99,0.1,-2147483648,99999999999,0.0000001\n");
    // Put back before the first ASSERT, which on failure would leave the function and pass the
    // changed locale on to later tests.
    std::setlocale(LC_ALL, before.c_str());
    ASSERT_EQ(rows.size(), 1u);
    const CSVValue& price = rows[0].values.at("A");
    ASSERT_TRUE(price.IsFloat());
    EXPECT_FLOAT_EQ(price.Float(), 4.99f);
    EXPECT_EQ(price.ToString(), "4.99") << "the shortest form that reads back";
    EXPECT_EQ(rows[0].values.at("B").ToString(), "0.1");
    // The smallest 32-bit integer still reads as an integer, while 99999999999 in column D is out
    // of that range and becomes a float.
    ASSERT_TRUE(rows[0].values.at("C").IsInt());
    EXPECT_EQ(rows[0].values.at("C").ToString(), "-2147483648");
    // Numbers whose shortest form has an exponent are written out, as readers take plain decimals.
    const CSVValue minusNothing = CSVValue::FromCell("-.0");
    ASSERT_TRUE(minusNothing.IsFloat());
    EXPECT_EQ(minusNothing.ToString(), "0") << "reads back as it was written";
    // The shortest forms would be 1e+11 and 1e-07, but a cell such as 1e5 is read as text, so a
    // value written that way would not come back as a number.
    for (const char* key : {"D", "E"}) {
        const CSVValue& v = rows[0].values.at(key);
        ASSERT_TRUE(v.IsFloat()) << key;
        const std::string text = v.ToString();
        EXPECT_EQ(text.find('e'), std::string::npos) << text;
        EXPECT_EQ(CSVValue::FromCell(text), v) << text;
    }
    EXPECT_EQ(rows[0].values.at("E").ToString(), "0.00000010000000116860974230803549289703369140625") << "the float's exact value";
}

TEST(CSVRead, FindsTablesByResourcePathAndReportsAbsentOnes) {
    tn::test::TestDirectory root;
    root.Write("CSV/Item.csv", "Id,Gem\n1,5\n");
    const std::string saved = tn::Resources::Root();
    tn::Resources::SetRoot(root.Path());
    const auto found = CSVReader::Read("CSV/Item");
    // An absent table gives no value at all, which sets it apart from a table with only a header,
    // which parses to an empty list.
    const auto missing = CSVReader::Read("CSV/Nothing");
    // The root is shared with other tests, so it is put back before an ASSERT can end this one.
    tn::Resources::SetRoot(saved);
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->front().values.at("Gem"), CSVValue(5));
    EXPECT_FALSE(missing.has_value());
}

} // namespace
