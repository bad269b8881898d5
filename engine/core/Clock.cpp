/*
 * Serves one wall-clock time from two sources: a stored instant in virtual mode, or the system
 * time plus an offset in real mode. Set and Advance change whichever of the two is in force, and
 * Now reads it back.
 */
#include "core/Clock.h"

#include <chrono>
#include <ctime>

namespace tn {

DateTime Clock::SystemNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // std::tm holds whole seconds only, so the microseconds within the second are worked out here
    // and added back.
    auto us = duration_cast<microseconds>(now.time_since_epoch()).count() % 1'000'000;
    return DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                               local.tm_sec) +
           TimeSpan::FromMicroseconds(us);
}

DateTime Clock::Now() { return Ctx()._virtual ? Ctx()._virtualNow : SystemNow() + Ctx()._offset; }

void Clock::Set(DateTime now) {
    if (Ctx()._virtual) Ctx()._virtualNow = now;
    else Ctx()._offset = now - SystemNow();
}

bool Clock::Advance(double seconds) {
    DateTime moved;
    if (!Now().TryAddSeconds(seconds, moved)) return false;
    if (Ctx()._virtual) Ctx()._virtualNow = moved;
    else Ctx()._offset = Ctx()._offset + TimeSpan::FromSeconds(seconds);
    return true;
}

void Clock::SetVirtual(bool on) {
    if (on == Ctx()._virtual) return;
    // Read under the old mode and set again under the new one, so switching makes no jump in time.
    DateTime now = Now();
    Ctx()._virtual = on;
    Set(now);
}

void Clock::Tick(double unscaledSeconds) {
    if (Ctx()._virtual) Ctx()._virtualNow = Ctx()._virtualNow.AddSeconds(unscaledSeconds);
}

void Clock::Reset() {
    Ctx()._virtual = false;
    Ctx()._virtualNow = DateTime::FromParts(2026, 1, 1, 12, 0, 0);
    Ctx()._offset = {};
}

} // namespace tn
