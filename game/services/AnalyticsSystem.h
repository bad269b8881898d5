#pragma once
// The one call by which the game logs an event: parameters alternate key and value. Adds the
// installation id ("Id", kept in the "UUID" entry) and the device family to every event and sends
// a copy of each (but "PlayerFunnel") to the attribution logger. Offline events are dropped.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Analytics.h"

class AnalyticsSystem {
public:
    // One key or value in its text form: integers in decimal, floats shortest, enumerations by
    // their member names (through EnumName), text as it is.
    struct Value {
        std::string text;
        Value(const char* s) : text(s ? s : "") {}
        Value(std::string s) : text(std::move(s)) {}
        Value(std::string_view s) : text(s) {}
        Value(bool b) : text(b ? "True" : "False") {}
        template <typename T>
            requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
        Value(T v) : text(std::to_string(v)) {}
        Value(float v);
        Value(double v);
        template <typename E>
            requires std::is_enum_v<E>
        Value(E e) : text(EnumName(e)) {}
    };

    static inline tn::EventParams parameters;  // reused, emptied after each event
    static inline std::string UUID;            // the installation id once read

    static void EventLog(const std::string& eventName, const std::vector<Value>& param);

    // Forget the id read so far (a new run; tests).
    static void Reset();
};
