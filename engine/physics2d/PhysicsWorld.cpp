#include "physics2d/PhysicsWorld.h"

#include "core/EngineContext.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "physics2d/BoxCollider2D.h"

#include <box2d/box2d.h>

#include <cmath>

namespace tn {
namespace {

// Box2D keeps every proxy that left its fat box in a move list that only a step clears, and removing
// a proxy scans that list; flush it before it grows long.
constexpr int kFlushThreshold = 1024;

// b2Filter's category bits are 16 wide: layers 16..31 get none. Queries filter on the live layer.
// The scale the box takes from its transform.
Vector3 BoxScale(const BoxCollider2D* c, const Transform* t) { return c->followsScale() ? t->lossyScale() : Vector3{1, 1, 1}; }

uint16_t CategoryBits(int layer) {
    return layer >= 0 && layer < 16 ? static_cast<uint16_t>(1u << static_cast<unsigned>(layer)) : uint16_t{0};
}

} // namespace

// Colliders destroyed during static teardown still find it: the context current at exit is never torn down.
PhysicsWorld& PhysicsWorld::Instance() { return EngineContext::Current().Get<PhysicsWorld>(); }

PhysicsWorld::~PhysicsWorld() = default;

b2World& PhysicsWorld::EnsureWorld() {
    if (!_world) {
        _world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
        _world->SetAutoClearForces(false);
    }
    return *_world;
}

size_t PhysicsWorld::proxyCount() const { return _world ? static_cast<size_t>(_world->GetBodyCount()) : 0; }

void PhysicsWorld::Add(BoxCollider2D* c) {
    if (c->_activeSlot >= 0) return;
    int layer = c->gameObject()->layer;
    if (layer < 0 || layer >= 32)
        Log::Warning("BoxCollider2D on '{}': layer {} is outside 0..31, queries will not find it", c->gameObject()->name,
                     layer);
    c->_activeSlot = static_cast<int>(_active.size());
    _active.push_back(c);
    c->_freshSlot = static_cast<int>(_fresh.size());
    _fresh.push_back(c);
    CreateBody(c);
    if (_unflushed >= kFlushThreshold) Flush();
}

void PhysicsWorld::Remove(BoxCollider2D* c) {
    if (c->_activeSlot < 0) return;
    if (c->_body && _world) _world->DestroyBody(c->_body);
    c->_body = nullptr;
    auto unlist = [](std::vector<BoxCollider2D*>& list, BoxCollider2D* item, int BoxCollider2D::*slot) {
        int i = item->*slot;
        if (i < 0) return;
        BoxCollider2D* last = list.back();
        list[static_cast<size_t>(i)] = last;
        last->*slot = i;
        list.pop_back();
        item->*slot = -1;
    };
    unlist(_fresh, c, &BoxCollider2D::_freshSlot);
    unlist(_active, c, &BoxCollider2D::_activeSlot);
    // An empty world means a new scene (or a new test after Engine::Shutdown reset the frame count).
    if (_active.empty()) {
        _syncedFrame = -1;
        _syncedChanges = 0;
    }
}

void PhysicsWorld::Reshape(BoxCollider2D* c) {
    if (c->_activeSlot < 0) return;
    SyncOne(c, true);
}

void PhysicsWorld::CreateBody(BoxCollider2D* c) {
    Transform* t = c->transform();
    Vector3 p = t->position();
    b2BodyDef def;
    def.type = b2_kinematicBody;
    def.position.Set(p.x, p.y);
    def.angle = t->eulerAngles().z * Mathf::Deg2Rad;
    def.awake = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->_body = EnsureWorld().CreateBody(&def);
    c->_syncedVersion = t->worldVersion();
    c->_syncedScale = BoxScale(c, t);
    c->_syncedLayer = c->gameObject()->layer;
    BuildFixture(c);
}

void PhysicsWorld::BuildFixture(BoxCollider2D* c) {
    b2Body* body = c->_body;
    if (b2Fixture* old = body->GetFixtureList()) body->DestroyFixture(old);
    Vector3 s = c->_syncedScale;
    b2PolygonShape box;
    box.SetAsBox(std::fabs(c->_size.x * s.x) * 0.5f, std::fabs(c->_size.y * s.y) * 0.5f,
                 b2Vec2(c->_offset.x * s.x, c->_offset.y * s.y), 0.0f);
    // Exact boxes: Box2D's default skin radius would make neighbours 2 cm apart overlap.
    box.m_radius = 0.0f;
    b2FixtureDef def;
    def.shape = &box;
    def.isSensor = true;
    def.filter.categoryBits = CategoryBits(c->_syncedLayer);
    def.filter.maskBits = 0;
    body->CreateFixture(&def);
    ++_unflushed;
}

void PhysicsWorld::SyncOne(BoxCollider2D* c, bool reshape) {
    if (!c->_body) {
        CreateBody(c);
        return;
    }
    Transform* t = c->transform();
    uint64_t version = t->worldVersion();
    int layer = c->gameObject()->layer;
    bool moved = version != c->_syncedVersion;
    if (moved || reshape) {
        Vector3 scale = BoxScale(c, t);
        if (!(scale == c->_syncedScale)) {
            c->_syncedScale = scale;
            reshape = true;
        }
    }
    if (layer != c->_syncedLayer) {
        c->_syncedLayer = layer;
        if (!reshape) {
            b2Filter filter = c->_body->GetFixtureList()->GetFilterData();
            filter.categoryBits = CategoryBits(layer);
            c->_body->GetFixtureList()->SetFilterData(filter);
            ++_unflushed;
        }
    }
    if (reshape) BuildFixture(c);
    if (moved) {
        Vector3 p = t->position();
        c->_body->SetTransform(b2Vec2(p.x, p.y), t->eulerAngles().z * Mathf::Deg2Rad);
        c->_syncedVersion = version;
        ++_unflushed;
    }
}

void PhysicsWorld::ClearFresh() {
    for (BoxCollider2D* c : _fresh) c->_freshSlot = -1;
    _fresh.clear();
}

void PhysicsWorld::SyncAll() {
    for (BoxCollider2D* c : _active) SyncOne(c, false);
    ClearFresh();
    _syncedFrame = Time::frameCount();
    _syncedChanges = Transform::changeCount();
    Flush();
}

void PhysicsWorld::PrepareQuery() {
    if (_active.empty()) return;
    // No transform anywhere has moved since the last pass: nothing to look for.
    if (Time::frameCount() != _syncedFrame && Transform::changeCount() != _syncedChanges) {
        SyncAll();
        return;
    }
    for (BoxCollider2D* c : _fresh) SyncOne(c, false);
    Flush();
}

void PhysicsWorld::Flush() {
    if (_unflushed == 0 || !_world) return;
    // A zero-length step simulates nothing; it lets the broad phase forget its move list.
    _world->Step(0.0f, 0, 0);
    _unflushed = 0;
}

void PhysicsWorld::Reset() {
    for (BoxCollider2D* c : _active) c->_body = nullptr;
    _world.reset();
    _syncedFrame = -1;
    _syncedChanges = 0;
    _unflushed = 0;
}

} // namespace tn
