/*
 * Checks events, calendar dates, time spans, the clock and the random generator by running small
 * scenarios and comparing the results with literal texts and numbers. Dates are mostly compared
 * through ToString, so the round-trip test underpins the arithmetic ones. The clock is shared
 * static state: both clock tests make it virtual, set a known start before reading it, and call
 * Reset at the end. The random test runs two equally seeded generators in step, which holds only
 * while both receive the same calls in the same order.
 */
#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/Event.h"
#include "core/Random.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

using namespace tn;

TEST(EventTest, SubscribersAddedOrRemovedWhileRaisingAreSafe) {
    Event<int> e;
    std::vector<int> got;
    // Declared ahead of the first handler, which captures it by reference; the real token is
    // stored before Invoke runs.
    EventToken second = 0;
    EventToken first = e += [&](int v) {
        got.push_back(v);
        e -= second;                                   // remove a later one
        e += [&](int w) { got.push_back(100 + w); };   // added: heard from the next raise
    };
    second = e += [&](int v) { got.push_back(-v); };
    e.Invoke(1);
    // Neither -1 nor 101 is here: the second handler was removed before its turn, and the one
    // added during the raise was not called by it.
    EXPECT_EQ(got, (std::vector<int>{1}));
    e -= first;
    e.Invoke(2);
    EXPECT_EQ(got, (std::vector<int>{1, 102}));
    e.Clear();
    e.Invoke(3);  // nobody listens: nothing happens
    EXPECT_TRUE(e.IsEmpty());
}

TEST(DateTimeTest, TextRoundTripAndRejects) {
    const char* good[] = {"2026-12-23 00:51:49", "2024-02-29 23:59:59", "1999-01-01 00:00:00", "2027-03-01 12:00:00"};
    for (const char* g : good) {
        auto d = DateTime::Parse(g);
        ASSERT_TRUE(d) << g;
        EXPECT_EQ(d->ToString(), g);
    }
    // Covers month 13, 29 February in a common year, hour 24, wrong separators, missing seconds
    // and trailing text. A date with no time at all is accepted below as midnight.
    const char* bad[] = {"", "2026-13-01 00:00:00", "2025-02-29 00:00:00", "2026-12-23 24:00:00", "2026/12/23 00:00:00",
                         "2026-12-23 00:00", "garbage", "2026-12-23 00:00:00 extra"};
    for (const char* b : bad) EXPECT_FALSE(DateTime::Parse(b)) << b;
    EXPECT_EQ(DateTime::Parse("2026-12-23")->ToString(), "2026-12-23 00:00:00");
}

TEST(DateTimeTest, CalendarArithmetic) {
    DateTime d = DateTime::FromParts(2026, 12, 23, 10, 30, 0);
    EXPECT_EQ(d.dayOfWeek(), DayOfWeek::Wednesday);
    EXPECT_EQ(DateTime::FromParts(1970, 1, 1).dayOfWeek(), DayOfWeek::Thursday);
    EXPECT_EQ(DateTime::FromParts(1969, 12, 31).dayOfWeek(), DayOfWeek::Wednesday);
    EXPECT_EQ(d.Date().ToString(), "2026-12-23 00:00:00");
    EXPECT_EQ(DateTime::FromParts(2026, 1, 31, 23, 0, 0).AddHours(2).ToString(), "2026-02-01 01:00:00");
    // February has no 31st, so the day is cut to the last one of the month instead of running into
    // March.
    EXPECT_EQ(DateTime::FromParts(2026, 1, 31).AddMonths(1).ToString(), "2026-02-28 00:00:00");
    EXPECT_EQ(DateTime::FromParts(2026, 12, 31).AddDays(1).ToString(), "2027-01-01 00:00:00");
    TimeSpan back = DateTime::FromParts(2026, 1, 1) - DateTime::FromParts(2026, 1, 2, 1, 30, 15);
    // One day plus 1:30:15, which is 3600 + 1800 + 15 = 5415 seconds. The parts below each carry
    // the minus sign and truncate toward zero; rounding down would make Days -2.
    EXPECT_DOUBLE_EQ(back.TotalSeconds(), -(86400 + 5415));
    EXPECT_EQ(back.Days(), -1);
    EXPECT_EQ(back.Hours(), -1);
    EXPECT_EQ(back.Minutes(), -30);
    EXPECT_EQ(back.Seconds(), -15);
}

TEST(ClockTest, VirtualClockMovesOnlyWhenTold) {
    Clock::SetVirtual(true);
    Clock::Set(DateTime::FromParts(2026, 12, 23, 23, 59, 0));
    EXPECT_EQ(Clock::Now().ToString(), "2026-12-23 23:59:00");
    // Both calls count in seconds: 23:59:00 plus 30 plus 30 is midnight of the next day.
    Clock::Tick(30);
    Clock::Advance(30);
    EXPECT_EQ(Clock::Today().ToString(), "2026-12-24 00:00:00");
    EXPECT_EQ(Clock::DayOfWeekToday(), DayOfWeek::Thursday);
    Clock::Advance(-7200);
    EXPECT_EQ(Clock::Now().ToString(), "2026-12-23 22:00:00");
    Clock::Reset();
}

TEST(RandomTest, RangesAndDeterminism) {
    Rng a(42), b(42);
    std::map<int, int> seen;
    for (int i = 0; i < 10000; ++i) {
        int v = a.Range(3, 7);
        EXPECT_EQ(v, b.Range(3, 7));
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);  // upper bound excluded
        ++seen[v];
        float f = a.Range(0.5f, 1.5f);
        // The result is dropped; the call only keeps b at the same point of its sequence as a.
        b.Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);  // float bounds included
    }
    EXPECT_EQ(seen.size(), 4u);
    // Four values share 10000 draws, about 2500 each, so 2000 leaves room for chance.
    for (auto& [v, n] : seen) EXPECT_GT(n, 2000) << v;
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
    Rng c(43);
    EXPECT_NE(Rng(42).NextU64(), c.NextU64());
}

TEST(DateTimeTest, ArithmeticSaturatesAtTheEndsOfTheCalendar) {
    const DateTime d = DateTime::FromParts(2026, 12, 23, 9, 0, 0);
    struct Case {
        double seconds;
        const char* result;
        bool tryAdd;
    };
    // 3e11 seconds is about 9500 years and -7e10 about -2200. Both fit in 64-bit microseconds, so
    // they test the calendar's ends, while 1e300 overflows the span itself. NaN leaves the date as
    // it was.
    const Case cases[] = {
        {60, "2026-12-23 09:01:00", true},
        {1e300, "9999-12-31 23:59:59", false},
        {-1e300, "0001-01-01 00:00:00", false},
        {3e11, "9999-12-31 23:59:59", false},
        {-7e10, "0001-01-01 00:00:00", false},
        {std::numeric_limits<double>::infinity(), "9999-12-31 23:59:59", false},
        {std::numeric_limits<double>::quiet_NaN(), "2026-12-23 09:00:00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(d.AddSeconds(c.seconds).ToString(), c.result);
        DateTime out = d;
        EXPECT_EQ(d.TryAddSeconds(c.seconds, out), c.tryAdd);
        EXPECT_EQ(out.ToString(), c.tryAdd ? c.result : "2026-12-23 09:00:00") << "untouched when refused";
    }
    EXPECT_EQ(TimeSpan::FromSeconds(1e300).microseconds(), INT64_MAX);
    EXPECT_EQ(TimeSpan::FromSeconds(-1e300).microseconds(), INT64_MIN);
    EXPECT_EQ((TimeSpan::FromMicroseconds(INT64_MAX) + TimeSpan::FromSeconds(1)).microseconds(), INT64_MAX);
    // INT64_MIN has no positive counterpart in 64 bits, so negating it saturates.
    EXPECT_EQ((-TimeSpan::FromMicroseconds(INT64_MIN)).microseconds(), INT64_MAX);
    EXPECT_EQ((DateTime::MaxValue + TimeSpan::FromDays(1)), DateTime::MaxValue);
}

TEST(ClockTest, AMoveBeyondTheCalendarLeavesTheClock) {
    Clock::SetVirtual(true);
    Clock::Set(DateTime::FromParts(2026, 12, 23, 9, 0, 0));
    // Unlike AddSeconds, which clamps, Advance refuses the whole move and returns false.
    EXPECT_FALSE(Clock::Advance(1e300));
    EXPECT_FALSE(Clock::Advance(-std::numeric_limits<double>::infinity()));
    EXPECT_EQ(Clock::Now().ToString(), "2026-12-23 09:00:00");
    EXPECT_TRUE(Clock::Advance(-86400));
    EXPECT_EQ(Clock::Now().ToString(), "2026-12-22 09:00:00");
    Clock::Reset();
}
