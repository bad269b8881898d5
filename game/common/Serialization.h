#pragma once
// A list wrapped in a record, so a list can be stored as an object with one member "target".
#include "serialize/Record.h"

#include <type_traits>
#include <utility>
#include <vector>

template <typename T>
struct Serialization {
    std::vector<T> target;

    Serialization() = default;
    explicit Serialization(std::vector<T> list) : target(std::move(list)) {}
};

template <typename> struct IsSerialization : std::false_type {};
template <typename T> struct IsSerialization<Serialization<T>> : std::true_type {};

// TN_RECORD names one concrete type; this is the same visitor for every Serialization<T>.
template <typename Self, typename Visitor>
    requires IsSerialization<std::remove_const_t<Self>>::value
inline void TnVisitRecord(Self& record, Visitor&& visit) {
    visit("target", record.target);
}
