/*
 * Maintains a tree of 2D affine transforms with lazily computed world values. Setters store local
 * values and mark the subtree dirty; world getters first call UpdateWorld, which brings the
 * ancestors up to date and then combines the parent's matrix with the local one. Hierarchy edits
 * go through the parent's child list, or through the Scene for roots, and bump
 * Scene::s_hierarchyVersion. A child that leaves may leave a null in the list, so code that needs
 * real indexes goes through children(), which packs it.
 */
#include "core/Transform.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"

#include <algorithm>
#include <cmath>

namespace tn {

void Transform::SetLocalPosition(Vector3 p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalEulerAngles(Vector3 e) {
    _localEuler = e;
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    _localScale = s;
    MarkDirty();
}

void Transform::MarkDirty() {
    // Takes a new number even when already dirty, so changeCount() also records repeated moves
    // between two reads.
    _version = ++s_versionCounter;
    // Holds because UpdateWorld cleans the parent before the child: a clean transform has no dirty
    // ancestor. Clearing _dirty anywhere else without updating the parents would make this return
    // skip stale children.
    if (_dirty) return;  // a dirty transform's descendants are dirty already
    _dirty = true;
    for (Transform* c : _children)
        if (c) c->MarkDirty();
}

uint64_t Transform::worldVersion() const { return _version; }

void Transform::UpdateWorld() const {
    if (!_dirty) return;
    Vector3 lp = EffectiveLocalPosition();
    float rad = _localEuler.z * Mathf::Deg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    // Rotation times scale, row by row. With 90 degrees and scale (2, 1) it is about {0, -1, 2,
    // 0}, which takes the local point (1, 0) to (0, 2).
    float l[4] = {cs * _localScale.x, -sn * _localScale.y, sn * _localScale.x, cs * _localScale.y};
    if (_parent) {
        _parent->UpdateWorld();
        const float* p = _parent->_m;
        _m[0] = p[0] * l[0] + p[1] * l[2];
        _m[1] = p[0] * l[1] + p[1] * l[3];
        _m[2] = p[2] * l[0] + p[3] * l[2];
        _m[3] = p[2] * l[1] + p[3] * l[3];
        _worldPos = {p[0] * lp.x + p[1] * lp.y + _parent->_worldPos.x, p[2] * lp.x + p[3] * lp.y + _parent->_worldPos.y,
                     _parent->_worldPos.z + lp.z};
        // Angle and scale are tracked as a plain sum and product beside the matrix. Under a
        // rotated, unevenly scaled parent, _m can hold a skew that these two do not show.
        _worldRotZ = _parent->_worldRotZ + _localEuler.z;
        _worldScale = Vector3::Scale(_parent->_worldScale, _localScale);
    } else {
        std::copy(l, l + 4, _m);
        _worldPos = lp;
        _worldRotZ = _localEuler.z;
        _worldScale = _localScale;
    }
    _dirty = false;
}

Vector3 Transform::position() const {
    UpdateWorld();
    return _worldPos;
}

void Transform::SetPosition(Vector3 p) {
    if (!_parent) { SetLocalPosition(p); return; }
    // For an unrotated parent at x = 10 with scale 2, world x = 14 becomes local x = 2.
    Vector3 local = _parent->InverseTransformPoint(p);
    SetLocalPosition(local);
}

Vector3 Transform::eulerAngles() const {
    UpdateWorld();
    return {_localEuler.x, _localEuler.y, _worldRotZ};
}

void Transform::SetEulerAngles(Vector3 e) {
    float parentZ = 0;
    if (_parent) { _parent->UpdateWorld(); parentZ = _parent->_worldRotZ; }
    // Only z is relative to the parent: a world angle of 90 under a parent at 30 is stored as 60.
    // x and y are stored as given.
    SetLocalEulerAngles({e.x, e.y, e.z - parentZ});
}

Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return _worldScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    UpdateWorld();
    return {_m[0] * local.x + _m[1] * local.y + _worldPos.x, _m[2] * local.x + _m[3] * local.y + _worldPos.y,
            _worldPos.z + local.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    UpdateWorld();
    float det = _m[0] * _m[3] - _m[1] * _m[2];
    // A parent squashed to almost no area has no inverse. Returning 0 for x and y avoids the
    // division, and SetPosition then puts the child at the parent's origin in x and y.
    if (std::fabs(det) < 1e-12f) return {0, 0, world.z - _worldPos.z};
    float dx = world.x - _worldPos.x, dy = world.y - _worldPos.y;
    return {(_m[3] * dx - _m[1] * dy) / det, (-_m[2] * dx + _m[0] * dy) / det, world.z - _worldPos.z};
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children()[static_cast<size_t>(index)];
}

void Transform::CompactChildren() const {
    size_t w = 0;
    for (Transform* c : _children)
        if (c) { c->_siblingSlot = w; _children[w++] = c; }
    _children.resize(w);
    _childHoles = 0;
}

void Transform::RenumberChildren(size_t from, size_t to) const {
    for (size_t i = from; i < to && i < _children.size(); ++i) _children[i]->_siblingSlot = i;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->_parent) t = t->_parent;
    return const_cast<Transform*>(t);
}

// A transform counts as its own child here, which lets SetParent reject itself as parent with the
// same test.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

// Follows the first child that matches each part and does not go back: if two children are named
// "a" and only the second has a "b", "a/b" gives null. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children())
            if (c->gameObject()->name == part) { next = c; break; }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}


int Transform::GetSiblingIndex() const {
    if (_parent) {
        const auto& v = _parent->children();
        if (_siblingSlot < v.size() && v[_siblingSlot] == this) return static_cast<int>(_siblingSlot);
        return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
    }
    Scene* s = gameObject()->scene();
    return s ? s->RootIndexOf(gameObject()) : 0;
}

void Transform::SetSiblingIndex(int index) {
    if (_parent) {
        // Without this, nulls would count as positions and RenumberChildren would dereference
        // them.
        _parent->children();  // closes gaps
        auto& v = _parent->_children;
        auto it = std::find(v.begin(), v.end(), this);
        if (it == v.end()) return;
        const size_t from = static_cast<size_t>(it - v.begin());
        v.erase(it);
        index = std::clamp(index, 0, static_cast<int>(v.size()));
        v.insert(v.begin() + index, this);
        const size_t to = static_cast<size_t>(index);
        // Only entries between the old and new places have shifted. Moving D to 1 in [A, B, C, D]
        // gives [A, D, B, C], so slots 1 to 3 are rewritten and A keeps 0.
        _parent->RenumberChildren(std::min(from, to), std::max(from, to) + 1);
    } else if (Scene* s = gameObject()->scene()) {
        s->MoveRoot(gameObject(), index);
    }
    ++Scene::s_hierarchyVersion;
}

void Transform::SetAsLastSibling() {
    int count = _parent ? _parent->childCount() : (gameObject()->scene() ? gameObject()->scene()->rootCount() : 1);
    SetSiblingIndex(count - 1);
}

// Takes this transform out of its parent's list or the scene's roots. It neither marks anything
// dirty nor bumps the hierarchy version; SetParent does both afterwards.
void Transform::DetachFromParent() {
    if (_parent) {
        auto& v = _parent->_children;
        const size_t i = _siblingSlot;
        if (i < v.size() && v[i] == this) {
            if (i + 1 == v.size()) {
                v.pop_back();
                while (!v.empty() && !v.back()) { v.pop_back(); --_parent->_childHoles; }
            } else {
                // A null keeps the later siblings' slots valid, where an erase would shift them
                // all.
                v[i] = nullptr;
                ++_parent->_childHoles;
            }
        } else {
            // The stored slot did not match, so the entry is searched for; the second pass
            // renumbers those after it.
            _parent->CompactChildren();
            v.erase(std::remove(v.begin(), v.end(), this), v.end());
            _parent->CompactChildren();
        }
        _parent = nullptr;
    } else if (Scene* s = gameObject()->scene()) {
        s->RemoveRoot(gameObject());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Warning("SetParent: '{}' cannot become a child of its own descendant", gameObject()->name);
        return;
    }
    Vector3 wp{}, we{}, ws{};
    // Must be read before detaching, while the old parent chain still defines the world values.
    if (worldPositionStays) { wp = position(); we = eulerAngles(); ws = lossyScale(); }
    GameObject* go = gameObject();
    DetachFromParent();
    if (parent) {
        _parent = parent;
        // The slot is a raw list index that counts gaps, hence size() and not childCount().
        _siblingSlot = parent->_children.size();
        parent->_children.push_back(this);
        Scene* target = parent->gameObject()->scene();
        if (target != go->scene()) go->SetSceneRecursive(target);
    } else if (Scene* s = go->scene()) {
        s->AddRoot(go);
    }
    ++Scene::s_hierarchyVersion;
    if (worldPositionStays) {
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
        // World scale 3 under a parent of scale 2 becomes 1.5. Where the parent's scale is almost
        // zero, the world value is kept instead of dividing.
        _localScale = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
        MarkDirty();
        SetEulerAngles(we);
        SetPosition(wp);
    } else {
        // The local values are unchanged, but the cached world values still belong to the old
        // parent.
        MarkDirty();
    }
    go->RefreshActive();
}

void Transform::DestroyNow() { Component::DestroyNow(); }

} // namespace tn
