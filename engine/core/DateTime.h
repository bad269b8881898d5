#pragma once
// Local calendar date-time without a time zone, to the microsecond, and spans between two of them.
// Text form is "yyyy-MM-dd HH:mm:ss", the one format every stored date uses.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tn {

enum class DayOfWeek : int { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class TimeSpan {
public:
    constexpr TimeSpan() = default;
    static constexpr TimeSpan FromMicroseconds(int64_t us) { TimeSpan t; t._us = us; return t; }
    static TimeSpan FromSeconds(double s);
    static TimeSpan FromMinutes(double m) { return FromSeconds(m * 60.0); }
    static TimeSpan FromHours(double h) { return FromSeconds(h * 3600.0); }
    static TimeSpan FromDays(double d) { return FromSeconds(d * 86400.0); }

    constexpr int64_t microseconds() const { return _us; }
    double TotalSeconds() const { return static_cast<double>(_us) / 1e6; }
    double TotalMinutes() const { return TotalSeconds() / 60.0; }
    double TotalHours() const { return TotalSeconds() / 3600.0; }
    double TotalDays() const { return TotalSeconds() / 86400.0; }
    // Components, truncated toward zero (negative spans give negative parts).
    int Days() const { return static_cast<int>(_us / 86'400'000'000LL); }
    int Hours() const { return static_cast<int>((_us / 3'600'000'000LL) % 24); }
    int Minutes() const { return static_cast<int>((_us / 60'000'000LL) % 60); }
    int Seconds() const { return static_cast<int>((_us / 1'000'000LL) % 60); }

    // Sums saturate at the ends of the 64-bit range instead of overflowing.
    constexpr TimeSpan operator+(TimeSpan o) const { return FromMicroseconds(SaturatingAdd(_us, o._us)); }
    constexpr TimeSpan operator-(TimeSpan o) const { return *this + -o; }
    constexpr TimeSpan operator-() const { return FromMicroseconds(_us == INT64_MIN ? INT64_MAX : -_us); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    static constexpr int64_t SaturatingAdd(int64_t a, int64_t b) {
        int64_t sum = 0;
        if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT64_MAX : INT64_MIN;
        return sum;
    }

private:
    int64_t _us = 0;
};

class DateTime {
public:
    constexpr DateTime() = default;  // 1970-01-01 00:00:00
    // The range the text form can hold; arithmetic clamps to it.
    static const DateTime MinValue;  // 0001-01-01 00:00:00
    static const DateTime MaxValue;  // 9999-12-31 23:59:59.999999
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static constexpr DateTime FromMicroseconds(int64_t us) { DateTime d; d._us = us; return d; }
    // "yyyy-MM-dd HH:mm:ss" (also accepts "yyyy-MM-dd" and a 'T' separator); nullopt when it does not parse.
    static std::optional<DateTime> Parse(std::string_view text);

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    DayOfWeek dayOfWeek() const;
    int dayOfYear() const;
    DateTime Date() const;  // the same day at 00:00:00
    constexpr int64_t microseconds() const { return _us; }

    DateTime AddSeconds(double s) const { return *this + TimeSpan::FromSeconds(s); }
    // False (and `out` untouched) when the result would leave [MinValue, MaxValue] or `s` is not finite.
    bool TryAddSeconds(double s, DateTime& out) const;
    DateTime AddMinutes(double m) const { return *this + TimeSpan::FromMinutes(m); }
    DateTime AddHours(double h) const { return *this + TimeSpan::FromHours(h); }
    DateTime AddDays(double d) const { return *this + TimeSpan::FromDays(d); }
    DateTime AddMonths(int months) const;

    std::string ToString() const;  // "yyyy-MM-dd HH:mm:ss"

    constexpr DateTime operator+(TimeSpan t) const { return Clamped(TimeSpan::SaturatingAdd(_us, t.microseconds())); }
    constexpr DateTime operator-(TimeSpan t) const { return *this + -t; }
    constexpr TimeSpan operator-(DateTime o) const { return TimeSpan::FromMicroseconds(_us - o._us); }
    constexpr auto operator<=>(const DateTime&) const = default;

    static int DaysInMonth(int year, int month);

private:
    // Microseconds since 1970 of 0001-01-01 and of the last instant of 9999-12-31.
    static constexpr int64_t kMinUs = -62'135'596'800'000'000LL;
    static constexpr int64_t kMaxUs = 253'402'300'799'999'999LL;
    static constexpr DateTime Clamped(int64_t us) { return FromMicroseconds(us < kMinUs ? kMinUs : us > kMaxUs ? kMaxUs : us); }
    struct Civil { int y, m, d; };
    Civil civil() const;
    int64_t _us = 0;
};

inline constexpr DateTime DateTime::MinValue = DateTime::FromMicroseconds(DateTime::kMinUs);
inline constexpr DateTime DateTime::MaxValue = DateTime::FromMicroseconds(DateTime::kMaxUs);

} // namespace tn
