#pragma once
// Position, rotation (degrees about z, plus x/y kept for completeness) and scale, relative to the parent.
// World values are cached and recomputed lazily when this transform or an ancestor changes.
#include "core/Component.h"
#include "core/Math.h"

#include <string_view>
#include <vector>

namespace tn {

class Transform : public Component {
public:
    Transform() { SetNeedsUpdate(false); }

    // Local values.
    Vector3 localPosition() const { return EffectiveLocalPosition(); }
    virtual void SetLocalPosition(Vector3 p);
    Vector3 localEulerAngles() const { return _localEuler; }
    void SetLocalEulerAngles(Vector3 e);
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s);

    // World values.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Vector3 eulerAngles() const;      // z: sum of the chain; x, y: this transform's own
    void SetEulerAngles(Vector3 e);
    Vector3 lossyScale() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // Version of the world placement; changes whenever this or an ancestor moves.
    uint64_t worldVersion() const;
    // Changes whenever any transform moves: a frame where it stayed the same moved nothing.
    static uint64_t changeCount() { return s_versionCounter; }

    // Hierarchy.
    Transform* parent() const { return _parent; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size() - _childHoles); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const {
        if (_childHoles) CompactChildren();
        return _children;
    }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* root() const;
    bool IsChildOf(const Transform* other) const;
    // Child path lookup "a/b/c", direct children first.
    Transform* Find(std::string_view path) const;

protected:
    // RectTransforms derive their local position from anchors; plain transforms use the stored value.
    virtual Vector3 EffectiveLocalPosition() const { return _localPosition; }
    void MarkDirty();
    void DestroyNow() override;

    Vector3 _localPosition{};
    Vector3 _localEuler{};
    Vector3 _localScale{1, 1, 1};

private:
    friend class GameObject;
    void UpdateWorld() const;
    void DetachFromParent();
    // Closes the gaps left by children that went; renumbers the slots.
    void CompactChildren() const;
    void RenumberChildren(size_t from, size_t to) const;

    Transform* _parent = nullptr;
    // Sibling order. A child that leaves clears its slot (constant time, so destroying n children is
    // linear); the gaps close the next time the list is read.
    mutable std::vector<Transform*> _children;
    mutable size_t _childHoles = 0;
    size_t _siblingSlot = 0;  // place in the parent's list

    // World cache: 2D affine (a b / c d) + translation, z offset and z rotation.
    mutable bool _dirty = true;
    mutable float _m[4] = {1, 0, 0, 1};
    mutable Vector3 _worldPos{};
    mutable float _worldRotZ = 0;
    mutable Vector3 _worldScale{1, 1, 1};
    mutable uint64_t _version = 1;
    static inline uint64_t s_versionCounter = 1;
};

} // namespace tn
