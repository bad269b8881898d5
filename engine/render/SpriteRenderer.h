#pragma once
// Draws a sprite at its transform in the world. Sorted by sortingOrder, then hierarchy order (a later
// sibling over an earlier one, a child over its parent). The material's "_IsDissolving" > 0.5 hides
// the pixels whose noise value is below "_Dissolve", with a glowing edge.
#include "tween/IColorTarget.h"
#include "core/Component.h"
#include "core/Math.h"
#include "render/Material.h"
#include "render/Sprite.h"

namespace tn {

class Camera;

class SpriteRenderer : public Component, public IColorTarget {
public:
    SpriteRenderer() { SetNeedsUpdate(false); }
    ~SpriteRenderer() override;

    SpriteRef sprite;
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    // World units; zero means the sprite's native size / its pixelsPerUnit.
    Vector2 size{0, 0};
    bool castShadows = false;     // a soft drop shadow below and to the right
    bool receiveShadows = false;  // kept for content; no effect on drawing
    Material material;

    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    Color GetTweenColor() const override { return _color; }
    void SetTweenColor(Color c) override { _color = c; }

    // The size drawn, in world units.
    Vector2 drawSize() const;
    // The four corners (bottom-left, top-left, top-right, bottom-right) in world space.
    void WorldCorners(Vector3 out[4]) const;
    // Axis-aligned world bounds of the corners.
    Rect bounds() const;

    // Draws through `camera` (the pipeline calls this in sorted order).
    void Draw(const Camera& camera) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class WorldRenderer;
    Color _color{1, 1, 1, 1};
    bool _registered = false;
    size_t _slot = 0;        // index in the renderer registry
    uint64_t _sequence = 0;  // registration order, the last tie-break
};

} // namespace tn
