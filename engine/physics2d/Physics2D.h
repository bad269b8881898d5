#pragma once
// Queries over the enabled BoxCollider2Ds of active objects. Colliders being destroyed (this frame or
// under a parent being destroyed), disabled or inactive are never returned.
//
// Freshness: colliders follow their transforms each frame. The first query of a frame re-syncs every
// collider whose transform moved; later queries in the same frame only re-check colliders added since.
// Code that moves colliders and queries again within one frame calls SyncTransforms() in between.
//
// Edges: a box query needs more than kOverlapTolerance of overlap, so tiles laid edge to edge do not
// find their neighbours. Point queries (and ray origins) include the boundary.
#include "core/Math.h"
#include "physics2d/LayerMask.h"
#include "physics2d/RaycastHit2D.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace tn {

class BoxCollider2D;

class Physics2D {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Infinite rays are cast this far.
    static constexpr float kMaxRayLength = 1e6f;
    // Rays no longer than this, or with a zero direction, are point queries at the origin.
    static constexpr float kPointQueryDistance = 1e-5f;
    static constexpr float kOverlapTolerance = 1e-4f;

    // Hits in ray order (distance, then z, then creation order). Boxes containing the origin are hit at
    // distance 0. A zero direction or a distance up to kPointQueryDistance returns every box containing
    // the origin, smallest z (nearest the camera) first, then creation order.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                                uint32_t layerMask = LayerMask::kEverything);
    // Colliders overlapping the box (centre, full size, rotation in degrees), in creation order.
    static std::vector<BoxCollider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angleDegrees,
                                                     uint32_t layerMask = LayerMask::kEverything);
    // Colliders containing the point, in creation order.
    static std::vector<BoxCollider2D*> OverlapPointAll(Vector2 point, uint32_t layerMask = LayerMask::kEverything);

    // Re-syncs every collider with its transform now.
    static void SyncTransforms();
    // Colliders that currently hold a proxy in the physics world.
    static size_t ProxyCount();
    // Drops the physics world; colliders still enabled come back at the next query. Safe at any time.
    static void Reset();
};

} // namespace tn
