/*
 * Answers ray, box and point queries against the Box2D world that PhysicsWorld holds. A query
 * rejects unusable numbers, calls PrepareQuery, then runs a Box2D query whose callback collects
 * the colliders that pass IsQueryable. Box2D promises no useful order, so results are sorted
 * before they are returned: overlaps by creation order, ray hits by distance first. RaycastAll
 * combines a point query at the origin with the ray cast itself.
 */
#include "physics2d/Physics2D.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Transform.h"
#include "physics2d/BoxCollider2D.h"
#include "physics2d/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace tn {
namespace {

// Relies on the body's user data holding the address of its BoxCollider2D.
BoxCollider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<BoxCollider2D*>(fixture->GetBody()->GetUserData().pointer);
}

// Checked at query time against the live object, so a collider that is being destroyed or was just
// disabled is left out even if its fixture is still in the world.
bool IsQueryable(const BoxCollider2D* c, uint32_t mask) {
    if (c->IsDestroying() || !c->isActiveAndEnabled()) return false;
    if ((mask & LayerMask::FromLayer(c->gameObject()->layer)) == 0) return false;
    // Destroy marks only the object it was called on; its children go with it at the frame end.
    for (Transform* t = c->transform(); t; t = t->parent())
        if (t->gameObject()->IsDestroying()) return false;
    return true;
}

bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Creation numbers are unique, so the order is the same from run to run for the same construction
// order.
void SortByCreation(std::vector<BoxCollider2D*>& colliders) {
    std::sort(colliders.begin(), colliders.end(),
              [](const BoxCollider2D* a, const BoxCollider2D* b) { return a->creationOrder() < b->creationOrder(); });
}

// Every queryable fixture containing a point.
class PointCollector : public b2QueryCallback {
public:
    PointCollector(b2Vec2 point, uint32_t mask) : _point(point), _mask(mask) {}
    bool ReportFixture(b2Fixture* fixture) override {
        BoxCollider2D* c = ColliderOf(fixture);
        if (IsQueryable(c, _mask) && fixture->TestPoint(_point)) found.push_back(c);
        // Returning true tells Box2D to carry on; false would end the query at the first match.
        return true;
    }
    std::vector<BoxCollider2D*> found;

private:
    b2Vec2 _point;
    uint32_t _mask;
};

// QueryAABB reports fat boxes; keep only fixtures that really overlap the query polygon. Two
// unrotated boxes are compared as boxes, with the same closeness that counts as touching in
// Box2D's general test (which the rotated ones go through).
class BoxCollector : public b2QueryCallback {
public:
    // The shape is kept by reference and has to outlive the collector. An exact comparison is
    // enough for _axisAligned, because an angle of 0 gives sine 0 and cosine 1 exactly.
    BoxCollector(const b2PolygonShape& box, const b2Transform& xf, uint32_t mask, const b2AABB& aabb)
        : _box(box), _xf(xf), _mask(mask), _aabb(aabb), _axisAligned(xf.q.s == 0.0f && xf.q.c == 1.0f) {}
    bool ReportFixture(b2Fixture* fixture) override {
        BoxCollider2D* c = ColliderOf(fixture);
        if (!IsQueryable(c, _mask)) return true;
        const b2Transform& other = fixture->GetBody()->GetTransform();
        bool overlap;
        if (_axisAligned && other.q.s == 0.0f && other.q.c == 1.0f) {
            b2AABB box;
            fixture->GetShape()->ComputeAABB(&box, other, 0);
            // Gap between the boxes along x, or 0 where they overlap: a box ending at 1 and a
            // query starting at 1.5 give 0.5. The y gap works the same way, and the two are
            // compared as a squared distance to save a root.
            const float gx = std::max({0.0f, box.lowerBound.x - _aabb.upperBound.x, _aabb.lowerBound.x - box.upperBound.x});
            const float gy = std::max({0.0f, box.lowerBound.y - _aabb.upperBound.y, _aabb.lowerBound.y - box.upperBound.y});
            constexpr float kTouch = 10.0f * b2_epsilon;
            overlap = gx * gx + gy * gy < kTouch * kTouch;
        } else {
            overlap = b2TestOverlap(&_box, 0, fixture->GetShape(), 0, _xf, other);
        }
        if (overlap) found.push_back(c);
        return true;
    }
    std::vector<BoxCollider2D*> found;

private:
    const b2PolygonShape& _box;
    b2Transform _xf;
    uint32_t _mask;
    b2AABB _aabb;
    bool _axisAligned;
};

// Box2D reports ray hits in no particular order; collect them all and sort afterwards.
class RayCollector : public b2RayCastCallback {
public:
    RayCollector(uint32_t mask, float length) : _mask(mask), _length(length) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        BoxCollider2D* c = ColliderOf(fixture);
        if (!IsQueryable(c, _mask)) return -1.0f;  // skip it, keep going
        // The fraction runs from 0 to 1 along the ray, so multiplying by its length gives the
        // distance: 0.25 of a ray of length 8 is 2.
        hits.push_back({c, c->transform(), {point.x, point.y}, {normal.x, normal.y}, fraction * _length, fraction});
        return 1.0f;  // do not clip: we want every hit
    }
    std::vector<RaycastHit2D> hits;

private:
    uint32_t _mask;
    float _length;
};

std::vector<BoxCollider2D*> PointQuery(b2World& world, Vector2 p, uint32_t mask) {
    PointCollector collector({p.x, p.y}, mask);
    b2AABB aabb;
    // A box of zero size is enough to find the candidates; TestPoint in the collector then
    // decides.
    aabb.lowerBound.Set(p.x, p.y);
    aabb.upperBound.Set(p.x, p.y);
    world.QueryAABB(&collector, aabb);
    return std::move(collector.found);
}

} // namespace

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
    // An infinite distance is allowed, as it is cut to kMaxRayLength below. NaN is not, since it
    // would make the comparisons meaningless.
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(distance)) {
        Log::Error("Physics2D::RaycastAll: origin, direction and distance must be numbers");
        return {};
    }
    PhysicsWorld& pw = PhysicsWorld::Instance();
    // Has to come before the world is fetched and queried. Without a world the result is empty.
    pw.PrepareQuery();
    b2World* world = pw.world();
    if (!world) return {};

    float dirLength = direction.Magnitude();
    // A direction too short to normalise also becomes a point query, which avoids dividing by a
    // length near zero.
    bool pointQuery = dirLength < 1e-6f || distance <= kPointQueryDistance;
    Vector2 dir = pointQuery ? Vector2{} : direction / dirLength;

    // Box2D does not report a box that contains the ray's origin: those are hits at distance 0.
    std::vector<BoxCollider2D*> inside = PointQuery(*world, origin, layerMask);
    std::vector<RaycastHit2D> hits;
    hits.reserve(inside.size());
    // The normal points back along the ray; for a point query dir is zero, and so is the normal.
    for (BoxCollider2D* c : inside) hits.push_back({c, c->transform(), origin, -dir, 0.0f, 0.0f});

    if (!pointQuery) {
        float length = std::min(distance, kMaxRayLength);
        RayCollector collector(layerMask, length);
        Vector2 end = origin + dir * length;
        world->RayCast(&collector, {origin.x, origin.y}, {end.x, end.y});
        // A box already listed as containing the origin is not added again, so a collider appears
        // once, with distance 0.
        for (const RaycastHit2D& h : collector.hits)
            if (std::find(inside.begin(), inside.end(), h.collider) == inside.end()) hits.push_back(h);
    }

    struct Keyed {
        RaycastHit2D hit;
        float z;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(hits.size());
    // The world z is read once per hit here, so the sort does not have to ask the transform on
    // each comparison.
    for (const RaycastHit2D& h : hits) keyed.push_back({h, h.transform->position().z});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // Nearest first, then lower z, then earlier creation. Two boxes around the origin both
        // have distance 0, so one at z -1 comes before one at z 0.
        if (a.hit.distance != b.hit.distance) return a.hit.distance < b.hit.distance;
        if (a.z != b.z) return a.z < b.z;
        return a.hit.collider->creationOrder() < b.hit.collider->creationOrder();
    });
    for (size_t i = 0; i < keyed.size(); ++i) hits[i] = keyed[i].hit;
    return hits;
}

std::vector<BoxCollider2D*> Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angleDegrees,
                                                     uint32_t layerMask) {
    if (!IsFinite(center) || !IsFinite(size) || !std::isfinite(angleDegrees)) {
        Log::Error("Physics2D::OverlapBoxAll: centre, size and angle must be finite");
        return {};
    }
    PhysicsWorld& pw = PhysicsWorld::Instance();
    pw.PrepareQuery();
    b2World* world = pw.world();
    if (!world) return {};

    // Shrunk by the tolerance so that touching edges do not count; a degenerate box acts as a point.
    constexpr float kMinHalf = 1e-6f;
    // The absolute value makes a negative size act like a positive one. A size of (2, 0) ends up
    // with a half height of 1e-6, which keeps the polygon valid.
    float hx = std::max(std::fabs(size.x) * 0.5f - kOverlapTolerance, kMinHalf);
    float hy = std::max(std::fabs(size.y) * 0.5f - kOverlapTolerance, kMinHalf);
    b2PolygonShape box;
    box.SetAsBox(hx, hy);
    // Box2D gives polygons a small skin radius; left in place, it would widen the query and undo
    // part of the shrinking above.
    box.m_radius = 0.0f;
    b2Transform xf({center.x, center.y}, b2Rot(angleDegrees * Mathf::Deg2Rad));
    b2AABB aabb;
    // Serves both as the search area in the world and as the query side of the unrotated
    // comparison in BoxCollector.
    box.ComputeAABB(&aabb, xf, 0);

    BoxCollector collector(box, xf, layerMask, aabb);
    world->QueryAABB(&collector, aabb);
    SortByCreation(collector.found);
    return std::move(collector.found);
}

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(Vector2 point, uint32_t layerMask) {
    if (!IsFinite(point)) {
        Log::Error("Physics2D::OverlapPointAll: point must be finite");
        return {};
    }
    PhysicsWorld& pw = PhysicsWorld::Instance();
    pw.PrepareQuery();
    b2World* world = pw.world();
    if (!world) return {};
    std::vector<BoxCollider2D*> found = PointQuery(*world, point, layerMask);
    // PointQuery returns colliders in the order Box2D found them, so sorting is left to this
    // caller.
    SortByCreation(found);
    return found;
}

void Physics2D::SyncTransforms() { PhysicsWorld::Instance().SyncAll(); }

size_t Physics2D::ProxyCount() { return PhysicsWorld::Instance().proxyCount(); }

void Physics2D::Reset() { PhysicsWorld::Instance().Reset(); }

} // namespace tn
