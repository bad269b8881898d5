#pragma once
// An axis-aligned box in its transform's space (size and offset scaled by the lossy scale unless
// followsScale is off, turned by the world z rotation) that Physics2D queries can find. Its layer is
// its GameObject's `layer`. While the component is enabled on an active object it has a proxy in the
// physics world; otherwise queries never see it.
#include "core/Component.h"
#include "core/Math.h"

#include <cstdint>

class b2Body;

namespace tn {

class BoxCollider2D : public Component {
public:
    BoxCollider2D();
    ~BoxCollider2D() override;

    Vector2 size() const { return _size; }
    void SetSize(Vector2 size);
    Vector2 offset() const { return _offset; }
    void SetOffset(Vector2 offset);

    // Whether the transform's scale sizes the box (the default). Off: the box keeps its own size
    // while the object is scaled, e.g. by a bounce that only its picture should show.
    bool followsScale() const { return _followsScale; }
    void SetFollowsScale(bool on);

    // Kept for content that sets it; queries treat triggers like any other collider.
    bool isTrigger = false;

    // Order of construction, the tie-break of query results.
    uint64_t creationOrder() const { return _creationOrder; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    Vector2 _size{1, 1};
    Vector2 _offset{};
    uint64_t _creationOrder = 0;
    bool _followsScale = true;

    // Proxy state, owned by PhysicsWorld.
    b2Body* _body = nullptr;
    uint64_t _syncedVersion = 0;
    Vector3 _syncedScale{1, 1, 1};
    int _syncedLayer = 0;
    int _activeSlot = -1;  // index in PhysicsWorld's list of colliders with a proxy
    int _freshSlot = -1;   // index in its list of colliders added since the last full sync
};

} // namespace tn
