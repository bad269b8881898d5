#pragma once
// Internal to physics2d: the one Box2D world of the process and the colliders that have a proxy in it.
// Each proxy is a kinematic body with one box fixture; the world has no gravity and never simulates.
//
// Keeping proxies where their transforms are: Transform gives a per-object world version but no change
// notice, so finding what moved costs a pass over every collider. That pass runs at most once per frame
// (the first query of a frame, keyed on Time::frameCount()), never per query, and not at all while
// no transform anywhere has moved (Transform::changeCount()). Within a frame, queries
// also re-check the colliders added since that pass (cheap: only the new ones), and size/offset setters
// re-shape at once. A collider that moves after the frame's first query is seen where it was until the
// next frame, unless someone calls Physics2D::SyncTransforms().
#include <cstdint>
#include <memory>
#include <vector>

class b2World;

namespace tn {

class BoxCollider2D;

class PhysicsWorld {
public:
    static PhysicsWorld& Instance();
    ~PhysicsWorld();

    void Add(BoxCollider2D* c);
    void Remove(BoxCollider2D* c);
    // The collider's size or offset changed.
    void Reshape(BoxCollider2D* c);

    // Brings proxies up to date as described above; call before every query.
    void PrepareQuery();
    // Full pass now, whatever the frame.
    void SyncAll();

    // Null until the first collider is added (or after Reset, until the next one syncs).
    b2World* world() const { return _world.get(); }
    size_t proxyCount() const;
    // Drops the world and every proxy; colliders still enabled get a new proxy at the next query.
    void Reset();

private:
    friend class EngineContext;  // made, and torn down, with the engine context
    PhysicsWorld() = default;
    b2World& EnsureWorld();
    void SyncOne(BoxCollider2D* c, bool reshape);
    void CreateBody(BoxCollider2D* c);
    void BuildFixture(BoxCollider2D* c);
    void ClearFresh();
    void Flush();

    std::unique_ptr<b2World> _world;
    std::vector<BoxCollider2D*> _active;  // colliders that should have a proxy
    std::vector<BoxCollider2D*> _fresh;   // added since the last full pass
    int64_t _syncedFrame = -1;
    uint64_t _syncedChanges = 0;  // Transform::changeCount() at the last full pass
    int _unflushed = 0;  // broad-phase moves not yet forgotten by the world
};

} // namespace tn
