#pragma once
// One collider crossed by a ray cast.
#include "core/Math.h"

namespace tn {

class BoxCollider2D;
class Transform;

struct RaycastHit2D {
    BoxCollider2D* collider = nullptr;
    Transform* transform = nullptr;
    Vector2 point;       // where the ray enters the box (the origin when it starts inside)
    Vector2 normal;      // outward normal of the entered edge; minus the ray direction when it starts inside
    float distance = 0;  // world units from the origin along the normalised direction
    float fraction = 0;  // distance / cast length (the distance argument, capped for infinite rays)
};

} // namespace tn
