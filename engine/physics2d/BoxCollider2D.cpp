/*
 * Keeps a box collider's presence in PhysicsWorld in step with its component state. Enabling adds
 * it, disabling or destroying removes it, and a changed size, offset or scale setting asks for a
 * reshape.
 */
#include "physics2d/BoxCollider2D.h"

#include "physics2d/PhysicsWorld.h"

namespace tn {
namespace {
// Incremented before use, so the first collider gets 1 and later ones sort after it.
uint64_t g_nextCreationOrder = 0;
} // namespace

BoxCollider2D::BoxCollider2D() : _creationOrder(++g_nextCreationOrder) { SetNeedsUpdate(false); }

// Normally OnDisable has removed the proxy already; this covers a collider deleted without one.
BoxCollider2D::~BoxCollider2D() { PhysicsWorld::Instance().Remove(this); }

void BoxCollider2D::SetSize(Vector2 size) {
    if (size == _size) return;
    _size = size;
    PhysicsWorld::Instance().Reshape(this);
}

void BoxCollider2D::SetOffset(Vector2 offset) {
    if (offset == _offset) return;
    _offset = offset;
    PhysicsWorld::Instance().Reshape(this);
}

void BoxCollider2D::SetFollowsScale(bool on) {
    if (on == _followsScale) return;
    _followsScale = on;
    PhysicsWorld::Instance().Reshape(this);
}

void BoxCollider2D::OnEnable() { PhysicsWorld::Instance().Add(this); }

void BoxCollider2D::OnDisable() { PhysicsWorld::Instance().Remove(this); }

// Removal can be requested repeatedly for one collider, so Remove must accept one already removed.
void BoxCollider2D::OnDestroy() { PhysicsWorld::Instance().Remove(this); }

} // namespace tn
