/*
 * Keeps an object's id rather than its address and asks Object::Resolve for the pointer on each
 * access. A check therefore does not cover a later access if the object can be destroyed in
 * between.
 */
#pragma once
// Weak handle to an object: reads as null once the object is destroyed.
#include "core/Object.h"

#include <type_traits>

namespace tn {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) : _id(obj ? static_cast<const Object*>(obj)->id() : ObjectId{}) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _id(other.id()) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(_id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    ObjectId id() const { return _id; }
    void Reset() { _id = {}; }

    // Compares resolved pointers, not ids: handles to two different destroyed objects are equal,
    // since both read as null.
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    ObjectId _id;
};

} // namespace tn
