/*
 * Converts between microseconds since 1970 and calendar fields, with arithmetic, parsing and
 * formatting on top. A DateTime holds only a signed count, so the calendar getters work their
 * field out on each call: floor division by a day splits the count into a day number and a time of
 * day, and CivilFromDays turns the day number into a date. FromParts goes the other way through
 * DaysFromCivil and checks no ranges, so Parse validates its fields first.
 */
#include "core/DateTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tn {
namespace {
constexpr int64_t kUsPerSec = 1'000'000;
constexpr int64_t kUsPerDay = 86'400LL * kUsPerSec;

// Days since 1970-01-01 for a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March here, so January and February belong to the year before and a
    // leap day comes last in its year.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The 153 / 5 step yields the days before each month counted from March: March gives 2 / 5 =
    // 0, April (153 + 2) / 5 = 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, or 146097 days. The last term shifts day 0 from 0000-03-01 to
    // 1970-01-01.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Leap days already passed are taken off before dividing by 365. Day 1460, the leap day
    // closing the fourth year, gives 1459 / 365 = 3, still that year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// Rounds down where plain division rounds toward zero, so a moment before 1970 stays in its own
// day: -1 microsecond belongs to day -1, not day 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
} // namespace

TimeSpan TimeSpan::FromSeconds(double s) {
    // Saturates: a span beyond the 64-bit range of microseconds (or not a number) cannot overflow.
    const double us = s * 1e6;
    if (std::isnan(us)) return {};
    // The limit lies just inside the 64-bit range, so llround below gets only values it can
    // represent.
    if (us >= 9.2e18) return FromMicroseconds(INT64_MAX);
    if (us <= -9.2e18) return FromMicroseconds(INT64_MIN);
    return FromMicroseconds(static_cast<int64_t>(std::llround(us)));
}

bool DateTime::TryAddSeconds(double s, DateTime& out) const {
    if (!std::isfinite(s)) return false;
    const double target = static_cast<double>(_us) + s * 1e6;
    // Tested before adding, because AddSeconds would clamp to the end of the range and hide the
    // overrun.
    if (target < static_cast<double>(kMinUs) || target > static_cast<double>(kMaxUs)) return false;
    out = AddSeconds(s);
    return true;
}

int DateTime::DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 30;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // Oversized time fields carry over: hour 24 gives 00:00 of the next day.
    return FromMicroseconds(days * kUsPerDay + (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * kUsPerSec);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    auto num = [&](size_t pos, size_t len, int& out) {
        if (pos + len > text.size()) return false;
        int v = 0;
        for (size_t i = pos; i < pos + len; ++i) {
            char c = text[i];
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        out = v;
        return true;
    };
    while (!text.empty() && (text.front() == ' ' || text.front() == '"')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '"')) text.remove_suffix(1);
    int y, mo, d, h = 0, mi = 0, s = 0;
    // The length test comes before text[4] and text[7] are read, so short input fails without
    // indexing past its end.
    if (!num(0, 4, y) || text.size() < 10 || text[4] != '-' || !num(5, 2, mo) || text[7] != '-' || !num(8, 2, d))
        return std::nullopt;
    if (text.size() > 10) {
        // A time part must be complete: exactly 19 characters, so fractions of a second or a zone
        // suffix are refused.
        if (text.size() != 19 || (text[10] != ' ' && text[10] != 'T') || !num(11, 2, h) || text[13] != ':' ||
            !num(14, 2, mi) || text[16] != ':' || !num(17, 2, s))
            return std::nullopt;
    }
    if (mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return FromParts(y, mo, d, h, mi, s);
}

DateTime::Civil DateTime::civil() const {
    Civil c{};
    CivilFromDays(FloorDiv(_us, kUsPerDay), c.y, c.m, c.d);
    return c;
}

int DateTime::year() const { return civil().y; }
int DateTime::month() const { return civil().m; }
int DateTime::day() const { return civil().d; }
static int64_t UsOfDay(int64_t us) { return us - FloorDiv(us, kUsPerDay) * kUsPerDay; }
int DateTime::hour() const { return static_cast<int>(UsOfDay(_us) / (3600 * kUsPerSec)); }
int DateTime::minute() const { return static_cast<int>(UsOfDay(_us) / (60 * kUsPerSec) % 60); }
int DateTime::second() const { return static_cast<int>(UsOfDay(_us) / kUsPerSec % 60); }

DayOfWeek DateTime::dayOfWeek() const {
    int64_t days = FloorDiv(_us, kUsPerDay);  // 1970-01-01 was a Thursday
    // Thursday is 4, hence the shift. Before 1970 the remainder can be negative: day -5 gives -1,
    // then 6, a Saturday.
    int64_t w = (days + 4) % 7;
    if (w < 0) w += 7;
    return static_cast<DayOfWeek>(w);
}

int DateTime::dayOfYear() const {
    Civil c = civil();
    return static_cast<int>(FloorDiv(_us, kUsPerDay) - DaysFromCivil(c.y, 1, 1)) + 1;
}

DateTime DateTime::Date() const { return FromMicroseconds(FloorDiv(_us, kUsPerDay) * kUsPerDay); }

DateTime DateTime::AddMonths(int months) const {
    Civil c = civil();
    // Months become one running count so years carry by division: 2024-11 plus 3 is 24298 + 3 =
    // 24301, which splits into year 2025, month 2.
    int total = c.y * 12 + (c.m - 1) + months;
    int y = FloorDiv(total, 12), m = total - y * 12 + 1;
    // A day the new month lacks becomes its last day: 31 January plus one month is 28 or 29
    // February.
    int d = std::min(c.d, DaysInMonth(y, m));
    return FromParts(y, m, d) + TimeSpan::FromMicroseconds(UsOfDay(_us));
}

std::string DateTime::ToString() const {
    Civil c = civil();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.y, c.m, c.d, hour(), minute(), second());
    return buf;
}

} // namespace tn
