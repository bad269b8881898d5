/*
 * Checks how structs declared with TN_RECORD turn into JSON text and back. The records at the top
 * cover the field types, scopes and sizes the macro has to handle; the tests then pin the exact
 * text written, the form of numbers, what a reader does with missing, unknown or wrong members,
 * and which texts are refused outright. Reading has two levels of failure: a bad member leaves
 * that one field as it was and the read succeeds, while malformed text or a wrong top-level kind
 * fails the whole read. Defaulted operator== compares all fields, so one comparison covers a whole
 * record.
 */
#include "serialize/JsonUtility.h"

#include "engine/storage/LogCapture.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

// Global-namespace records: the macro must work here as well as inside a namespace.
struct JsonTestInner {
    int x = 0;
    std::string s;
    bool operator==(const JsonTestInner&) const = default;
};
// The order of the names here is the order of the members in the written text, which the golden
// strings depend on.
TN_RECORD(JsonTestInner, x, s)

enum class eJsonTestKind : int { A = 0, B = 1 };

// Several defaults are deliberately not zero (a, f, ok, name, kind), so a field that kept its
// default can be told from one that was merely zeroed. Changing a default also changes the golden
// text of the default record.
struct JsonTestSample {
    int a = 3;
    float f = 1800.0f;
    double d = 0.0;
    bool ok = true;
    std::string name = "x";
    eJsonTestKind kind = eJsonTestKind::B;
    std::vector<int> list;
    std::array<bool, 7> flags{};
    JsonTestInner inner;
    std::vector<JsonTestInner> inners;
    int64_t big = 0;
    bool operator==(const JsonTestSample&) const = default;
};
TN_RECORD(JsonTestSample, a, f, d, ok, name, kind, list, flags, inner, inners, big)

struct JsonTestEmpty {
    // A record without fields still has to compile with the macro, and it is written as {}.
    bool operator==(const JsonTestEmpty&) const = default;
};
TN_RECORD(JsonTestEmpty)

namespace jsontest::deep {

// One byte wide, with a gap between its values: the number 7 must come out, not the position 1 and
// not a character.
enum class eShape : uint8_t { Round = 0, Square = 7 };

struct Point {
    float x = 0.0f;
    float y = 0.0f;
    eShape shape = eShape::Round;
    JsonTestInner tag; // a global record inside a namespaced one
    bool operator==(const Point&) const = default;
};
TN_RECORD(Point, x, y, shape, tag)

} // namespace jsontest::deep

struct JsonTestOuter {
    struct Slot {
        int n = 0;
        bool operator==(const Slot&) const = default;
    };
    // A record as a field of the struct it is nested in; it is written as an object of its own,
    // {"slot":{"n":4}}.
    Slot slot;
    bool operator==(const JsonTestOuter&) const = default;
};
TN_RECORD(JsonTestOuter::Slot, n) // a nested struct is declared from the enclosing namespace
TN_RECORD(JsonTestOuter, slot)

struct JsonTestPath {
    std::vector<jsontest::deep::Point> points; // namespaced records inside a global one
    bool operator==(const JsonTestPath&) const = default;
};
TN_RECORD(JsonTestPath, points)

struct JsonTestContainers {
    // Containers in containers: each level has to find the conversion for the level below it.
    std::vector<std::vector<int>> grid;
    // std::vector<bool> hands out proxy objects instead of bool&, so code that reads elements
    // through a plain reference does not work for it.
    std::vector<bool> bits;
    std::array<JsonTestInner, 2> pair{};
    std::array<float, 3> weights{};
    std::vector<std::string> words;
    std::vector<eJsonTestKind> kinds;
    std::vector<std::vector<JsonTestInner>> groups;
    bool operator==(const JsonTestContainers&) const = default;
};
TN_RECORD(JsonTestContainers, grid, bits, pair, weights, words, kinds, groups)

struct JsonTestIntegers {
    // The 8-bit types are character types in C++, yet they have to be written as numbers: -128 and
    // 255, not as characters. The plain int case is covered by JsonTestSample::a.
    int8_t i8 = 0;
    uint8_t u8 = 0;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    bool operator==(const JsonTestIntegers&) const = default;
};
TN_RECORD(JsonTestIntegers, i8, u8, i16, u16, u32, i64, u64)

struct JsonTestWide {
    // Each default equals the field's own number, so a dropped, repeated or swapped field is
    // visible in the text. Keep this list and the macro's list below in step.
    int f01 = 1, f02 = 2, f03 = 3, f04 = 4, f05 = 5, f06 = 6, f07 = 7, f08 = 8, f09 = 9, f10 = 10, f11 = 11,
        f12 = 12, f13 = 13, f14 = 14, f15 = 15, f16 = 16, f17 = 17, f18 = 18, f19 = 19, f20 = 20, f21 = 21,
        f22 = 22, f23 = 23, f24 = 24, f25 = 25, f26 = 26, f27 = 27, f28 = 28, f29 = 29, f30 = 30, f31 = 31,
        f32 = 32, f33 = 33, f34 = 34, f35 = 35, f36 = 36, f37 = 37, f38 = 38, f39 = 39, f40 = 40, f41 = 41,
        f42 = 42, f43 = 43, f44 = 44, f45 = 45, f46 = 46, f47 = 47, f48 = 48, f49 = 49, f50 = 50, f51 = 51,
        f52 = 52, f53 = 53, f54 = 54, f55 = 55, f56 = 56, f57 = 57, f58 = 58, f59 = 59, f60 = 60, f61 = 61,
        f62 = 62, f63 = 63, f64 = 64;
    bool operator==(const JsonTestWide&) const = default;
};
TN_RECORD(JsonTestWide, f01, f02, f03, f04, f05, f06, f07, f08, f09, f10, f11, f12, f13, f14, f15, f16, f17, f18,
          f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39,
          f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55, f56, f57, f58, f59, f60,
          f61, f62, f63, f64)

static_assert(tn::RecordType<JsonTestSample> && tn::RecordType<const jsontest::deep::Point> && tn::RecordType<JsonTestEmpty>);
// Numbers and lists convert to JSON too, but they are not records; the concept must hold only for
// types declared with the macro. A const record, as asserted above, still counts.
static_assert(!tn::RecordType<int> && !tn::RecordType<std::vector<JsonTestInner>>);

namespace {

using tn::Json;
using tn::JsonUtility;

// Every field differs from its default, so a field that is lost in writing or reading cannot go
// unnoticed in a comparison. The name holds a newline, quotes, a backslash and a tab to bring in
// the escapes.
JsonTestSample FilledSample() {
    JsonTestSample s;
    s.a = -12;
    s.f = 0.1f;
    s.d = 0.1;
    s.ok = false;
    s.name = "line\n\"quoted\" \\ tab\t";
    s.kind = eJsonTestKind::A;
    s.list = {1, 2, 3};
    s.flags[1] = true;
    s.inner = {7, "in"};
    s.inners = {{1, "a"}, {2, "b"}};
    s.big = 9007199254740993; // 2^53 + 1: must not pass through a double
    return s;
}

// --- Writing -------------------------------------------------------------------------

TEST(JsonUtilityWrite, DefaultRecordMatchesGoldenText) {
    // Empty lists and default values are written out, not left out, and the enum appears as its
    // number. A whole float keeps its fraction, 1800.0.
    EXPECT_EQ(JsonUtility::ToJson(JsonTestSample{}),
              R"({"a":3,"f":1800.0,"d":0.0,"ok":true,"name":"x","kind":1,"list":[],)"
              R"("flags":[false,false,false,false,false,false,false],"inner":{"x":0,"s":""},"inners":[],"big":0})");
}

TEST(JsonUtilityWrite, FilledRecordMatchesGoldenTextAndReadsBack) {
    const JsonTestSample s = FilledSample();
    const std::string text = JsonUtility::ToJson(s);
    // The text is pinned as well as read back: a mistake made the same way by writer and reader
    // would survive a round trip alone.
    EXPECT_EQ(text, R"({"a":-12,"f":0.1,"d":0.1,"ok":false,"name":"line\n\"quoted\" \\ tab\t","kind":0,)"
                    R"("list":[1,2,3],"flags":[false,true,false,false,false,false,false],"inner":{"x":7,"s":"in"},)"
                    R"("inners":[{"x":1,"s":"a"},{"x":2,"s":"b"}],"big":9007199254740993})");
    JsonTestSample back;
    ASSERT_TRUE(JsonUtility::FromJson(text, back));
    EXPECT_EQ(back, s);
}

TEST(JsonUtilityWrite, PrettyTextIndentsAndReadsBack) {
    // Four spaces per level and a space after the colon. An empty record stays on one line even in
    // pretty form.
    EXPECT_EQ(JsonUtility::ToJson(JsonTestInner{7, "a"}, true), "{\n    \"x\": 7,\n    \"s\": \"a\"\n}");
    EXPECT_EQ(JsonUtility::ToJson(JsonTestEmpty{}, true), "{}");

    const JsonTestSample s = FilledSample();
    const std::string pretty = JsonUtility::ToJson(s, true);
    EXPECT_NE(pretty.find("\n    \"list\": [\n        1,\n"), std::string::npos) << pretty;
    // Parse returns an optional, and an empty optional never equals a value, so this one
    // comparison also checks that parsing succeeded.
    EXPECT_EQ(JsonUtility::Parse<JsonTestSample>(pretty), s);
}

TEST(JsonUtilityWrite, InvalidUtf8IsReplacedInsteadOfFailing) {
    // The byte 0xFF cannot occur in UTF-8. It is written as the replacement character U+FFFD, the
    // bytes EF BF BD, so one bad string does not lose the whole record.
    JsonTestInner bad{1, "ok\xff"};
    std::string text;
    EXPECT_NO_THROW(text = JsonUtility::ToJson(bad));
    EXPECT_EQ(text, "{\"x\":1,\"s\":\"ok\xEF\xBF\xBD\"}");
}

// --- Numbers -------------------------------------------------------------------------

struct FloatCase {
    // The text serves both ways: it is the expected output for the value and the input that must
    // read back to it.
    float value;
    const char* text;
};

TEST(JsonFloatFormat, FloatsPrintShortestWithAFractionAndReadBackExactly) {
    // Shortest means the fewest digits that still identify the float. The smallest one, about
    // 1.4e-45, needs a single digit and prints as 1.0e-45. Forms with an exponent get a fraction
    // as well, and negative zero keeps its sign.
    const FloatCase cases[] = {
        {1800.0f, "1800.0"},   {0.0f, "0.0"},          {-0.0f, "-0.0"},
        {0.1f, "0.1"},         {2.5f, "2.5"},          {1e-3f, "0.001"},
        {-0.75f, "-0.75"},     {1.0f / 3.0f, "0.33333334"}, {16777216.0f, "16777216.0"},
        {1e6f, "1000000.0"},   {1e-5f, "1.0e-05"},     {3.4028235e38f, "3.4028235e+38"},
        {1.4e-45f, "1.0e-45"}, {123.456f, "123.456"},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.text);
        const Json value = JsonUtility::ToJsonValue(c.value);
        EXPECT_EQ(JsonUtility::Dump(value), c.text);
        // Starts at a value that is in none of the cases, so a read that reports success without
        // storing anything fails the comparison.
        float back = 42.0f;
        ASSERT_TRUE(JsonUtility::FromJsonValue(Json::parse(c.text), back));
        // Compares bits, because -0.0f == 0.0f is true and would hide a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(c.value));
    }
}

TEST(JsonFloatFormat, DoublesKeepFullPrecision) {
    // A double keeps the digits it needs: one third takes 16 here, where the float above takes 8.
    const std::pair<double, const char*> cases[] = {
        {0.1, "0.1"}, {1.0 / 3.0, "0.3333333333333333"}, {1e300, "1.0e+300"},
        {123456789.125, "123456789.125"}, {9007199254740992.0, "9.007199254740992e+15"}, {-2.0, "-2.0"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(JsonUtility::Dump(JsonUtility::ToJsonValue(value)), text);
        double back = 0;
        ASSERT_TRUE(JsonUtility::FromJsonValue(Json::parse(text), back));
        EXPECT_EQ(back, value);
    }
}

// Significant digits of a number's text: "-0.00120e+05" -> "12".
std::string Digits(std::string_view text) {
    // Traced for the example: the part before 'e' is "-0.00120", its digits are "000120", without
    // leading zeros "120", without trailing zeros "12". For a zero both searches find nothing,
    // which leaves an empty string.
    std::string digits;
    for (char c : text.substr(0, text.find('e')))
        if (c >= '0' && c <= '9') digits += c;
    digits.erase(0, digits.find_first_not_of('0'));
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits;
}

// Printing through a double can add digits or read back one step off; sample every exponent.
TEST(JsonFloatFormat, SampledFloatsAreShortestAndExact) {
    int checked = 0;
    // The counter is 64 bits wide because a 32-bit one would wrap and never reach 2^32. The step
    // gives about 65,500 samples, some 128 for each exponent and sign, and being odd it varies the
    // low bits too.
    for (uint64_t bits = 1; bits < (uint64_t{1} << 32); bits += 65521) {
        const float value = std::bit_cast<float>(static_cast<uint32_t>(bits));
        // Infinities and NaNs have no number form in JSON; they have a test of their own below.
        if (!std::isfinite(value)) continue;
        char reference[32];
        // std::to_chars without a precision gives the shortest text that reads back to the same
        // float, which makes it the reference. It writes no terminating zero, so the length comes
        // from the returned end.
        const auto end = std::to_chars(reference, reference + sizeof reference, value).ptr;
        const std::string text = JsonUtility::Dump(JsonUtility::ToJsonValue(value));
        float back = 0;
        ASSERT_TRUE(JsonUtility::FromJsonValue(Json::parse(text), back)) << text;
        ASSERT_EQ(std::bit_cast<uint32_t>(back), static_cast<uint32_t>(bits)) << text;
        // Only the digits are compared, since the layout may differ: 1e-05 against 1.0e-05.
        ASSERT_EQ(Digits(text), Digits({reference, static_cast<size_t>(end - reference)})) << text;
        ++checked;
    }
    // Guards the loop itself. The non-finite patterns take away only about 256 samples, so a much
    // lower count means the sampling has broken.
    EXPECT_GT(checked, 60000);
}

TEST(JsonFloatFormat, NonFiniteFloatsBecomeNullAndReadAsDefault) {
    // Everything but f and d stays at its default. On reading, null is the wrong kind for a
    // number, so f goes back to 1800 and d to 0, and the result equals a fresh record.
    JsonTestSample s;
    s.f = std::numeric_limits<float>::infinity();
    s.d = std::numeric_limits<double>::quiet_NaN();
    const std::string text = JsonUtility::ToJson(s);
    EXPECT_NE(text.find(R"("f":null,"d":null)"), std::string::npos) << text;
    EXPECT_EQ(JsonUtility::Parse<JsonTestSample>(text), JsonTestSample{});
}

TEST(JsonFloatFormat, IntegerLimitsRoundTripAndOutOfRangeKeepsDefault) {
    // Values are given in field order, each at one end of its type's range. The last one, 2^64 -
    // 1, does not fit a signed 64-bit integer, so it has to be carried as unsigned.
    JsonTestIntegers extremes{-128, 255, -32768, 65535, 4294967295u, std::numeric_limits<int64_t>::min(),
                              std::numeric_limits<uint64_t>::max()};
    const std::string text = JsonUtility::ToJson(extremes);
    EXPECT_EQ(text, R"({"i8":-128,"u8":255,"i16":-32768,"u16":65535,"u32":4294967295,)"
                    R"("i64":-9223372036854775808,"u64":18446744073709551615})");
    EXPECT_EQ(JsonUtility::Parse<JsonTestIntegers>(text), extremes);

    const char* outOfRange[] = {
        R"({"i8":128})", R"({"i8":-129})", R"({"u8":256})", R"({"u8":-1})", R"({"u16":65536})",
        R"({"u32":-1})", R"({"u32":4294967296})", R"({"i64":9223372036854775808})", R"({"u64":-1})",
    };
    // The text is valid, so the read succeeds and only the field is refused. Nothing wraps round:
    // 128 must not turn into -128 in i8, nor -1 into 255 in u8.
    for (const char* bad : outOfRange) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(JsonUtility::Parse<JsonTestIntegers>(bad), JsonTestIntegers{});
    }
}

// --- Reading -------------------------------------------------------------------------

TEST(JsonUtilityRead, MissingMembersKeepDefaults) {
    EXPECT_EQ(JsonUtility::Parse<JsonTestSample>("{}"), JsonTestSample{});

    // Defaults also hold inside a nested record: inner.x stays 0 although inner is present. The
    // members come in another order than the fields, which must not matter.
    JsonTestSample expected;
    expected.a = 5;
    expected.inner.s = "only s";
    EXPECT_EQ(JsonUtility::Parse<JsonTestSample>(R"({"inner":{"s":"only s"},"a":5})"), expected);
}

TEST(JsonUtilityRead, UnknownMembersAreIgnored) {
    JsonTestSample expected;
    // Two near misses are in the text: "A" differs in case, and the "a" inside "nested" belongs to
    // another object. Neither may replace the 4.
    expected.a = 4;
    expected.inner.x = 2;
    EXPECT_EQ(JsonUtility::Parse<JsonTestSample>(
                  R"({"zzz":[1,{"q":2}],"a":4,"inner":{"extra":true,"x":2},"A":9,"nested":{"a":1}})"),
              expected);
}

TEST(JsonUtilityRead, WrongTypedMemberKeepsDefaultAndOthersStillLoad) {
    // No conversions are made: 1 is not true, "3" is not 3, and 1e3 is not an integer although its
    // value is whole. 1e39 is beyond the largest float, about 3.4e38, and 2147483648 is one past
    // int. A list with one wrong element is refused as a whole, so its good elements are not kept
    // either.
    const char* badMembers[] = {
        R"("a":"3")",           R"("a":1.5)",            R"("a":true)",          R"("a":null)",
        R"("a":4294967296)",    R"("ok":1)",             R"("ok":"true")",       R"("name":5)",
        R"("name":["x"])",      R"("f":"1")",            R"("f":1e39)",          R"("kind":"B")",
        R"("kind":2147483648)", R"("list":[1,"2"])",     R"("list":{"0":1})",    R"("flags":[1])",
        R"("flags":true)",      R"("inner":[])",         R"("inner":3)",         R"("inners":[{"x":1},5])",
        R"("big":1e3)",         R"("big":"12")",
    };
    JsonTestSample expected;
    expected.d = 2.0; // a valid member next to the bad one must still be read
    for (const char* member : badMembers) {
        // The bad member is tried before and after the good one, so neither stopping at the first
        // error nor undoing earlier members would pass.
        for (const std::string& text : {std::string("{") + member + R"(,"d":2.0})",
                                        std::string(R"({"d":2.0,)") + member + "}"}) {
            SCOPED_TRACE(text);
            JsonTestSample out;
            ASSERT_TRUE(JsonUtility::FromJson(text, out));
            EXPECT_EQ(out, expected);
        }
    }
}

TEST(JsonUtilityRead, OverwriteKeepsCurrentValuesForMissingAndWrongMembers) {
    JsonTestSample current = FilledSample();
    // Unlike FromJson, this starts from the record's present values: the wrong "a" leaves -12, not
    // the default 3. The flags go from false, true to true, true, since only the first element is
    // given.
    ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"a":"wrong","ok":true,"flags":[true]})", current));
    JsonTestSample expected = FilledSample();
    expected.ok = true;
    expected.flags[0] = true; // a shorter array only replaces its leading elements
    EXPECT_EQ(current, expected);
}

// A definition read member by member refuses itself on the first wrong member, and says which.
TEST(JsonUtilityRead, ReadMemberRefusesAWrongKindByNameAndKeepsAnAbsentOne) {
    struct Case {
        const char* object;
        bool ok;
        int value;        // of "n", which starts at 7
        const char* why;  // left as "-" when the read passes
    };
    // Absent and null are different here: a missing member passes and leaves 7, while an explicit
    // null is a wrong kind and fails. The reason is written only on failure, so "-" survives a
    // successful read.
    const Case cases[] = {
        {R"({"n":3})", true, 3, "-"},
        {R"({})", true, 7, "-"},
        {R"({"other":"x"})", true, 7, "-"},
        {R"({"n":"3"})", false, 7, R"("n" has the wrong kind)"},
        {R"({"n":1.5})", false, 7, R"("n" has the wrong kind)"},
        {R"({"n":null})", false, 7, R"("n" has the wrong kind)"},
        {R"({"n":4294967296})", false, 7, R"("n" has the wrong kind)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        const std::optional<Json> object = JsonUtility::ParseText(c.object);
        ASSERT_TRUE(object);
        int n = 7;
        std::string why = "-";
        EXPECT_EQ(JsonUtility::ReadMember(*object, "n", n, &why), c.ok);
        // On a refusal the variable must still hold what the caller put there, not a
        // half-converted number.
        EXPECT_EQ(n, c.value);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(JsonUtility::ReadMember(*object, "n", n), c.ok) << "the reason is optional";
    }
    // A list is taken whole or refused whole.
    std::vector<int> list = {1};
    std::string why;
    // The first element, 2, is good, but the list must not be touched before the second has been
    // checked.
    EXPECT_FALSE(JsonUtility::ReadMember(*JsonUtility::ParseText(R"({"l":[2,"3"]})"), "l", list, &why));
    EXPECT_EQ(list, std::vector<int>{1});
    EXPECT_EQ(why, R"("l" has the wrong kind)");
}

class JsonUtilityMalformed : public testing::Test {
protected:
    // As a member it lives as long as the test, so messages logged by the reader during the test
    // body can be counted.
    tn::test::LogCapture log;
};

TEST_F(JsonUtilityMalformed, FailsWithMessageAndLeavesDefaultRecord) {
    // Three kinds of bad input: broken syntax, valid JSON whose top level is not an object, and a
    // string with invalid UTF-8. That last one is refused on reading, although the writer replaces
    // such bytes.
    const char* texts[] = {
        "", "   ", "{", R"({"a":1)", R"({"a":1,})", R"({"a":})", "garbage", R"({"a":1} trailing)",
        R"({'a':1})", "[1,2]", "null", "42", R"("string")", "{\"name\":\"\xff\"}",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Drops the messages of the previous text, so the count below belongs to this one.
        log.Clear();
        JsonTestSample out = FilledSample();
        std::string error;
        EXPECT_FALSE(JsonUtility::FromJson(text, out, &error));
        EXPECT_FALSE(error.empty());
        // A failed FromJson resets the record to defaults, even though it came in filled. The
        // overwriting form below leaves its record untouched on failure; callers choose between
        // the two by this.
        EXPECT_EQ(out, JsonTestSample{});
        // Counted before the other two reads of the same text, so it stands for one problem logged
        // by one failed call.
        EXPECT_EQ(log.Problems().size(), 1u);

        JsonTestSample kept = FilledSample();
        EXPECT_FALSE(JsonUtility::FromJsonOverwrite(text, kept));
        EXPECT_EQ(kept, FilledSample());
        EXPECT_EQ(JsonUtility::Parse<JsonTestSample>(text), std::nullopt);
    }
}

TEST_F(JsonUtilityMalformed, TruncatedOutputOfEveryLengthIsRejected) {
    // The outer object closes with the very last character, so each prefix tried below is
    // incomplete, whether it ends in a string, a number or between members.
    const std::string text = JsonUtility::ToJson(FilledSample());
    for (size_t length = 0; length + 1 < text.size(); ++length) {
        JsonTestSample out;
        EXPECT_FALSE(JsonUtility::FromJson(std::string_view(text).substr(0, length), out)) << length;
    }
}

// Every reader of the game's files goes through ParseText: hostile nesting or size is refused
// like text that does not parse, and it costs no more than one pass over the text.
TEST_F(JsonUtilityMalformed, NestingAndSizeBeyondTheLimitsAreRefused) {
    // A depth of 3 gives [[[]]]. The object form beside it gives {"a":{"a":1}} for a depth of 2,
    // with the 1 not counted as a level.
    const auto arrays = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const auto objects = [](std::size_t depth) {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i) text += "{\"a\":";
        text += "1";
        text.append(depth, '}');
        return text;
    };
    // Taken from the class, so the boundary cases follow when the limit changes.
    const std::size_t limit = JsonUtility::kMaxDepth;
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    // The limit is inclusive: exactly that depth passes and one more fails. In the string case the
    // brackets are followed by an escaped quote and a brace; the quote does not end the string, so
    // the real depth is 1. The large text exceeds the size limit by its four characters of
    // brackets and quotes.
    const Case cases[] = {
        {"arrays 60000 deep", arrays(60000), false},
        {"objects 60000 deep", objects(60000), false},
        {"unclosed 60000 deep", std::string(60000, '['), false},
        {"arrays at the limit", arrays(limit), true},
        {"objects at the limit", objects(limit), true},
        {"arrays one past the limit", arrays(limit + 1), false},
        {"brackets inside strings do not count", "[\"" + std::string(60000, '[') + "\\\"{\"]", true},
        {"too large", "[\"" + std::string(JsonUtility::kMaxTextBytes, 'x') + "\"]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::optional<tn::Json> value = JsonUtility::ParseText(c.text, &error);
        // Compares the outcome in both directions, so a limit that refuses valid text fails here
        // as well.
        EXPECT_EQ(value.has_value(), c.accepted) << error;
        if (!c.accepted) {
            EXPECT_FALSE(error.empty());
            JsonTestSample record;
            EXPECT_FALSE(JsonUtility::FromJson(c.text, record)) << "record readers refuse it too";
        }
    }
    // A record nested in a deep wrapper is refused too, so no reader builds a deep tree.
    EXPECT_FALSE(JsonUtility::Parse<JsonTestSample>("{\"inner\":" + arrays(60000) + "}").has_value());
}

// --- Containers and scopes -----------------------------------------------------------

TEST(JsonUtilityRoundTrip, NestedListsAndArrays) {
    // Each kind of nesting holds more than one element, with empty lists in the middle, so a
    // shifted or skipped element changes the text. The "ü" is written as plain UTF-8, not as an
    // escape.
    JsonTestContainers c;
    c.grid = {{1, 2}, {}, {3}};
    c.bits = {true, false, true};
    c.pair = {JsonTestInner{1, "one"}, JsonTestInner{2, "two"}};
    c.weights = {0.25f, -1.0f, 0.3f};
    c.words = {"", "a b", "ü"};
    c.kinds = {eJsonTestKind::B, eJsonTestKind::A};
    c.groups = {{{1, "x"}}, {}, {{2, "y"}, {3, "z"}}};
    const std::string text = JsonUtility::ToJson(c);
    EXPECT_EQ(text, R"({"grid":[[1,2],[],[3]],"bits":[true,false,true],"pair":[{"x":1,"s":"one"},{"x":2,"s":"two"}],)"
                    R"("weights":[0.25,-1.0,0.3],"words":["","a b","ü"],"kinds":[1,0],)"
                    R"("groups":[[{"x":1,"s":"x"}],[],[{"x":2,"s":"y"},{"x":3,"s":"z"}]]})");
    EXPECT_EQ(JsonUtility::Parse<JsonTestContainers>(text), c);
}

TEST(JsonUtilityRoundTrip, ArrayIgnoresExtraElements) {
    // The field holds three floats, so 4 and 5 are dropped without failing the read. Whole numbers
    // are accepted for a float, though a fraction is not accepted for an integer.
    JsonTestContainers expected;
    expected.weights = {1.0f, 2.0f, 3.0f};
    EXPECT_EQ(JsonUtility::Parse<JsonTestContainers>(R"({"weights":[1,2,3,4,5]})"), expected);
}

TEST(JsonUtilityRoundTrip, RecordsInANamespaceAndGlobalNestInsideEachOther) {
    JsonTestPath path;
    // The second point is left at its defaults and still appears in full, so the list keeps its
    // length.
    path.points = {{1.5f, -2.0f, jsontest::deep::eShape::Square, {3, "t"}}, {}};
    const std::string text = JsonUtility::ToJson(path);
    EXPECT_EQ(text, R"({"points":[{"x":1.5,"y":-2.0,"shape":7,"tag":{"x":3,"s":"t"}},)"
                    R"({"x":0.0,"y":0.0,"shape":0,"tag":{"x":0,"s":""}}]})");
    EXPECT_EQ(JsonUtility::Parse<JsonTestPath>(text), path);

    const jsontest::deep::Point point{0.5f, 0.25f, jsontest::deep::eShape::Square, {}};
    EXPECT_EQ(JsonUtility::Parse<jsontest::deep::Point>(JsonUtility::ToJson(point)), point);

    EXPECT_EQ(JsonUtility::ToJson(JsonTestOuter{{4}}), R"({"slot":{"n":4}})");
    EXPECT_EQ(JsonUtility::Parse<JsonTestOuter>(R"({"slot":{"n":4}})"), JsonTestOuter{{4}});
}

TEST(JsonUtilityRoundTrip, SixtyFourFieldsAllWrittenInOrder) {
    JsonTestWide wide;
    // Changing the last field makes the read-back depend on it: a reader that stopped early would
    // leave 64 there.
    wide.f64 = -64;
    const std::string text = JsonUtility::ToJson(wide);
    // Sixteen characters reach exactly to the end of "f02":2. With the check on the tail below,
    // both ends of the field list are pinned.
    EXPECT_EQ(text.substr(0, 16), R"({"f01":1,"f02":2)");
    EXPECT_NE(text.find(R"("f63":63,"f64":-64})"), std::string::npos) << text;
    EXPECT_EQ(JsonUtility::Parse<JsonTestWide>(text), wide);
}

TEST(JsonUtilityRoundTrip, JsonValuesForAssets) {
    const std::vector<JsonTestInner> items = {{1, "a"}, {2, "b"}};
    // Works on a value instead of text, and on a list that is not a record itself; the array has
    // no object around it.
    const Json value = JsonUtility::ToJsonValue(items);
    ASSERT_TRUE(value.is_array());
    EXPECT_EQ(value[1]["s"], "b");

    // Holds an old element to show that reading replaces the list instead of adding to it.
    std::vector<JsonTestInner> back = {{9, "old"}};
    ASSERT_TRUE(JsonUtility::FromJsonValue(value, back));
    EXPECT_EQ(back, items);

    // Wrong kind at the top: false, and the value is the default.
    JsonTestInner inner{5, "five"};
    // An array where an object is expected. A failed read at the top resets the value, unlike
    // ReadMember, which leaves it alone.
    EXPECT_FALSE(JsonUtility::FromJsonValue(Json::array(), inner));
    EXPECT_EQ(inner, JsonTestInner{});

    // Member order of a parsed asset is kept when it is written again.
    const std::optional<Json> asset = JsonUtility::ParseText(R"({"z":1,"a":[0.5,2],"m":"x"})");
    ASSERT_TRUE(asset);
    // Members stay in the order z, a, m and are not sorted. The 2 was read as an integer and stays
    // 2; the added fraction is only for floating-point values.
    EXPECT_EQ(JsonUtility::Dump(*asset), R"({"z":1,"a":[0.5,2],"m":"x"})");
    std::string error;
    EXPECT_FALSE(JsonUtility::ParseText("{oops", &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
