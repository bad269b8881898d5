/*
 * Prints JSON values as text and parses text back under limits on size and nesting. Printing
 * recurses through the value and appends to one string; floats and strings have their own helpers,
 * and the remaining scalars are left to nlohmann. Parsing checks the length, then the depth, and
 * only then calls the library parser, whose exceptions become an empty optional plus a message.
 * ParseObject builds on ParseText by demanding an object at the top and logging a refusal. Nothing
 * is kept between calls.
 */
#include "serialize/JsonUtility.h"

#include "core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tn {
namespace {

// Shortest text that reads back as the same double, always with a fraction or exponent.
void AppendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) { out += "null"; return; } // JSON has no infinities
    char buffer[64];
    const double magnitude = std::fabs(value);
    // Zero is tested apart because it lies below 1e-4 and would come out in exponent form. The
    // upper bound also keeps the text within the buffer: 1e300 in fixed form would take 301
    // characters.
    const bool fixed = magnitude == 0.0 || (magnitude >= 1e-4 && magnitude < 1e15);
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   fixed ? std::chars_format::fixed : std::chars_format::scientific).ptr;
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t exponent = text.find('e');
    const std::string_view mantissa = text.substr(0, exponent);
    out += mantissa;
    // The ".0" has to go between mantissa and exponent: "1e-05" splits into "1" and "e-05" and
    // comes out as "1.0e-05".
    if (mantissa.find('.') == std::string_view::npos) out += ".0";
    if (exponent != std::string_view::npos) out += text.substr(exponent);
}

void AppendString(std::string& out, const std::string& text) {
    // With the default strict handler, dump would throw on invalid UTF-8.
    out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void AppendValue(std::string& out, const Json& value, int indent, int depth) {
    const auto newline = [&](int level) {
        if (indent < 0) return;
        out += '\n';
        out.append(static_cast<std::size_t>(indent * level), ' ');
    };
    if (value.is_number_float()) {
        AppendNumber(out, value.get<double>());
    } else if (value.is_string()) {
        AppendString(out, value.get_ref<const std::string&>());
    } else if (value.is_object() || value.is_array()) {
        const bool object = value.is_object();
        out += object ? '{' : '[';
        bool first = true;
        for (auto item = value.begin(); item != value.end(); ++item) {
            if (!first) out += ',';
            first = false;
            newline(depth + 1);
            if (object) {
                AppendString(out, item.key());
                out += indent < 0 ? ":" : ": ";
            }
            AppendValue(out, item.value(), indent, depth + 1);
        }
        // An empty container skips this break and prints as "{}" or "[]".
        if (!first) newline(depth);
        out += object ? '}' : ']';
    } else {
        out += value.dump(); // null, booleans, integers, binary
    }
}

// Deepest nesting of arrays and objects outside strings; stops counting past `limit`.
// One pass, no recursion, so a hostile file costs no more than its length.
std::size_t NestingDepth(std::string_view text, std::size_t limit) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            // An escape covers exactly one character, so after an escaped backslash the next quote
            // does end the string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) break;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Surplus closers are ignored, since the unsigned depth would wrap below zero;
            // rejecting them is left to the parser.
            --depth;
        }
    }
    return deepest;
}

} // namespace

std::string JsonUtility::Dump(const Json& value, bool pretty) {
    std::string out;
    AppendValue(out, value, pretty ? 4 : -1, 0);
    return out;
}

std::optional<Json> JsonUtility::ParseText(std::string_view text, std::string* error) {
    // Refused like any text that does not parse: a crafted file must not exhaust the stack or memory.
    if (text.size() > kMaxTextBytes) {
        if (error) *error = "text of " + std::to_string(text.size()) + " bytes is larger than " +
                            std::to_string(kMaxTextBytes);
        return std::nullopt;
    }
    if (NestingDepth(text, kMaxDepth) > kMaxDepth) {
        if (error) *error = "nested more than " + std::to_string(kMaxDepth) + " levels deep";
        return std::nullopt;
    }
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::optional<Json> JsonUtility::ParseObject(std::string_view text, std::string* error) {
    // Collected locally so that the warning has its text even when the caller passes no error
    // string.
    std::string message;
    std::optional<Json> value = ParseText(text, &message);
    if (value && !value->is_object()) {
        message = std::string("expected a JSON object, got ") + value->type_name();
        value.reset();
    }
    if (!value) {
        Log::Warning("JsonUtility: cannot read record: {}", message);
        if (error) *error = message;
    }
    return value;
}

// Goes through decimal text: 0.1f widened directly is 0.10000000149011612, but its shortest float
// text is "0.1", and reading that as a double gives a value AppendNumber prints as "0.1".
double JsonUtility::FloatAsShortestDouble(float value) {
    if (!std::isfinite(value)) return value;
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double shortest = value;
    std::from_chars(buffer, end, shortest);
    return shortest;
}

// Called while a record is read; the remaining fields are still read and the record as a whole
// still succeeds, unlike ReadMember, which fails with the WrongKind text.
void JsonUtility::ReportWrongType(const char* member) {
    Log::Debug("JsonUtility: member '{}' has the wrong type or range, keeping its value", member);
}

std::string JsonUtility::WrongKind(const char* member) { return fmt::format("\"{}\" has the wrong kind", member); }

} // namespace tn
