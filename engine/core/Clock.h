#pragma once
// The wall clock (local time). Game code reads dates only from here, so tests and the automation
// driver can set it or move it. In virtual mode it advances only with the engine's frames.
#include "core/DateTime.h"
#include "core/EngineContext.h"

namespace tn {

class Clock {
public:
    static DateTime Now();
    static DateTime Today() { return Now().Date(); }
    static DayOfWeek DayOfWeekToday() { return Now().dayOfWeek(); }

    // Sets the current time; in real mode it then runs on with the system clock from there.
    static void Set(DateTime now);
    // Moves the clock by a (possibly negative) number of seconds; false, and the clock unmoved,
    // when that would leave the years 1..9999 or the amount is not finite.
    static bool Advance(double seconds);
    // Virtual: time passes only through Advance/Tick (headless runs and tests). Real: system clock.
    static void SetVirtual(bool on);
    static bool IsVirtual() { return Ctx()._virtual; }
    // Engine loop: a frame of unscaled time passed.
    static void Tick(double unscaledSeconds);
    static void Reset();

    // The machine's local time, the only place the OS clock is read.
    static DateTime SystemNow();

private:
    struct ContextState {  // this class's part of the engine context
        bool _virtual = false;
        DateTime _virtualNow = DateTime::FromParts(2026, 1, 1, 12, 0, 0);
        TimeSpan _offset{};
    };
    static ContextState& Ctx() { return EngineContext::Current().Get<ContextState>(); }
};

} // namespace tn
