#pragma once
// Records (structs declared with TN_RECORD) to and from JSON by field name.
//
// Field types: bool, integers, float, double, std::string, enums (as their underlying
// integer), records, std::vector<T> and std::array<T, N> of any of these.
// Output keeps the field order of TN_RECORD. Floats and doubles always carry a fraction
// ("1800.0"); a float prints in its shortest form ("0.1", not "0.10000000149011612").
// Magnitudes from 1e15 up or below 1e-4 print with an exponent ("1.0e-05").
//
// Reading is lenient so old saves and hand-written assets keep loading: unknown members
// are ignored, missing members keep their value, and a member of the wrong type (or an
// integer out of range) keeps its value too. A list is taken whole or not at all; a
// std::array takes as many elements as given and ignores extra ones.
#include "serialize/Json.h"
#include "serialize/Record.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace tn {

class JsonUtility {
public:
    template <RecordType T> static std::string ToJson(const T& record, bool pretty = false) {
        return Dump(ToJsonValue(record), pretty);
    }

    // Starts from T{}; on malformed text returns false, fills *error, and leaves `out` == T{}.
    template <RecordType T> static bool FromJson(std::string_view text, T& out, std::string* error = nullptr) {
        out = T{};
        return FromJsonOverwrite(text, out, error);
    }

    // Like FromJson but keeps the current values of members the text does not set.
    // On malformed text `inout` is left unchanged.
    template <RecordType T> static bool FromJsonOverwrite(std::string_view text, T& inout, std::string* error = nullptr) {
        std::optional<Json> value = ParseObject(text, error);
        if (!value) return false;
        Read(*value, inout);
        return true;
    }

    template <RecordType T> static std::optional<T> Parse(std::string_view text) {
        T record{};
        if (!FromJson(text, record)) return std::nullopt;
        return record;
    }

    // Any supported type, not only records (e.g. a list of records inside an asset).
    template <typename T> static Json ToJsonValue(const T& value) { return Write(value); }

    // Starts from T{}; false (value == T{}) if the JSON kind does not fit T.
    template <typename T> static bool FromJsonValue(const Json& json, T& out) {
        out = T{};
        return FromJsonValueOverwrite(json, out);
    }

    // Keeps current values where `json` does not set them; unchanged if the kind does not fit.
    template <typename T> static bool FromJsonValueOverwrite(const Json& json, T& inout) { return Read(json, inout); }

    // One member of an object read strictly, for definitions a wrong member must refuse whole: an absent
    // member keeps `field`, one of the wrong kind keeps it too but fails and says so in *why
    // ("\"name\" has the wrong kind").
    template <typename T>
    static bool ReadMember(const Json& object, const char* name, T& field, std::string* why = nullptr) {
        const auto member = object.find(name);
        if (member == object.end()) return true;
        if (Read(*member, field)) return true;
        if (why) *why = WrongKind(name);
        return false;
    }

    // Our own writer, not Json::dump: nlohmann's double printing is not always shortest,
    // which would turn some floats into 17 digits. Invalid UTF-8 in strings becomes U+FFFD.
    static std::string Dump(const Json& value, bool pretty = false);

    // Every JSON text the game reads passes here. Text nested deeper than kMaxDepth or longer than
    // kMaxTextBytes is refused like text that does not parse (our files nest a few levels and
    // weigh kilobytes; a hostile one must not exhaust the stack or memory).
    static constexpr std::size_t kMaxDepth = 128;
    static constexpr std::size_t kMaxTextBytes = std::size_t{16} << 20;

    // Parses any JSON text. Does not log, so the caller can name the source; fills *error.
    static std::optional<Json> ParseText(std::string_view text, std::string* error = nullptr);

private:
    template <typename> struct IsVector : std::false_type {};
    template <typename E, typename A> struct IsVector<std::vector<E, A>> : std::true_type {};
    template <typename> struct IsArray : std::false_type {};
    template <typename E, std::size_t N> struct IsArray<std::array<E, N>> : std::true_type {};
    template <typename> static constexpr bool kUnsupported = false;

    static std::optional<Json> ParseObject(std::string_view text, std::string* error);
    // The double whose shortest decimal form equals the float's shortest form.
    static double FloatAsShortestDouble(float value);
    static void ReportWrongType(const char* member);
    static std::string WrongKind(const char* member);

    template <typename T> static bool FitsInteger(std::int64_t v) {
        if constexpr (std::is_signed_v<T>)
            return v >= std::int64_t{std::numeric_limits<T>::min()} && v <= std::int64_t{std::numeric_limits<T>::max()};
        else
            return v >= 0 && static_cast<std::uint64_t>(v) <= std::uint64_t{std::numeric_limits<T>::max()};
    }
    template <typename T> static bool FitsInteger(std::uint64_t v) {
        return v <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    }

    template <typename T> static Json Write(const T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            return Json(v);
        } else if constexpr (std::is_enum_v<T>) {
            return Write(static_cast<std::underlying_type_t<T>>(v));
        } else if constexpr (std::is_integral_v<T>) {
            if constexpr (std::is_signed_v<T>) return Json(static_cast<std::int64_t>(v));
            else return Json(static_cast<std::uint64_t>(v));
        } else if constexpr (std::is_same_v<T, float>) {
            return Json(FloatAsShortestDouble(v));
        } else if constexpr (std::is_same_v<T, double>) {
            return Json(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return Json(v);
        } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
            Json list = Json::array();
            for (const auto& item : v) list.push_back(Write(item));
            return list;
        } else if constexpr (RecordType<T>) {
            Json object = Json::object();
            TnVisitRecord(v, [&object](const char* name, const auto& field) { object[name] = Write(field); });
            return object;
        } else {
            static_assert(kUnsupported<T>, "type cannot be serialized: declare it with TN_RECORD or use a supported field type");
        }
    }

    // Every branch but records is all-or-nothing: on false, `out` is untouched.
    template <typename T> static bool Read(const Json& j, T& out) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) return false;
            out = j.get<bool>();
            return true;
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            if (!Read(j, raw)) return false;
            out = static_cast<T>(raw);
            return true;
        } else if constexpr (std::is_integral_v<T>) {
            if (j.is_number_unsigned()) {
                const auto v = j.get<std::uint64_t>();
                if (!FitsInteger<T>(v)) return false;
                out = static_cast<T>(v);
                return true;
            }
            if (j.is_number_integer()) {
                const auto v = j.get<std::int64_t>();
                if (!FitsInteger<T>(v)) return false;
                out = static_cast<T>(v);
                return true;
            }
            return false;
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!j.is_number()) return false;
            const T v = static_cast<T>(j.get<double>());
            if (std::isinf(v)) return false; // too large for T
            out = v;
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) return false;
            out = j.get_ref<const std::string&>();
            return true;
        } else if constexpr (IsVector<T>::value) {
            if (!j.is_array()) return false;
            T items;
            items.reserve(j.size());
            for (const Json& element : j) {
                typename T::value_type item{};
                if (!Read(element, item)) return false;
                items.push_back(std::move(item));
            }
            out = std::move(items);
            return true;
        } else if constexpr (IsArray<T>::value) {
            if (!j.is_array()) return false;
            T items = out;
            for (std::size_t i = 0; i < items.size() && i < j.size(); ++i)
                if (!Read(j[i], items[i])) return false;
            out = std::move(items);
            return true;
        } else if constexpr (RecordType<T>) {
            if (!j.is_object()) return false;
            TnVisitRecord(out, [&j](const char* name, auto& field) {
                const auto member = j.find(name);
                if (member != j.end() && !Read(*member, field)) ReportWrongType(name);
            });
            return true;
        } else {
            static_assert(kUnsupported<T>, "type cannot be serialized: declare it with TN_RECORD or use a supported field type");
        }
    }
};

} // namespace tn
