#pragma once
// Base of everything that lives in a scene. Each object has a generational id so that weak handles
// (Ref<T>) read as null once it is gone, and a deferred Destroy that takes effect at the end of the frame.
#include <cstdint>
#include <string>

namespace tn {

struct ObjectId {
    uint32_t index = 0;       // 0 is the null id
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool IsValid() const { return index != 0; }
};

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;

    ObjectId id() const { return _id; }
    int GetInstanceID() const { return static_cast<int>(_id.index); }
    // True from the Destroy call on; the object still exists until the end of the frame.
    bool IsDestroying() const { return _destroying; }

    // Deferred: the object is removed at the end of this frame (or after `delay` seconds of game time).
    static void Destroy(Object* obj, float delay = 0.0f);
    // Right now; only for scene teardown and tests.
    static void DestroyImmediate(Object* obj);

    // Id lookups for Ref<T>.
    static Object* Resolve(ObjectId id);

protected:
    Object();
    // Subclasses tear themselves down here (called once, before deletion).
    virtual void DestroyNow() = 0;
    void MarkDestroying() { _destroying = true; }

private:
    friend class Engine;
    friend class ObjectRegistry;
    ObjectId _id;
    bool _destroying = false;
};

// Frame-end processing of Destroy calls; used by the engine loop.
class ObjectRegistry {
public:
    static void FlushDestroys();     // destroys whatever is due now
    static size_t LiveCount();
    static void Reset();             // for engine shutdown: forget pending destroys
};

} // namespace tn
