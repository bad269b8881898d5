/*
 * Draws a sprite as a textured quad placed by its transform. The component enters WorldRenderer's
 * registry in Awake and leaves it on destruction. Draw projects the four world corners to the
 * screen, skips what is out of view, measures the quad in pixels and asks for a texture of that
 * size, with the shadow going down first so that it lies underneath.
 */
#include "render/SpriteRenderer.h"

#include "core/GameObject.h"
#include "core/Transform.h"
#include "render/Camera.h"
#include "render/SpriteEffects.h"
#include "render/WorldRenderer.h"

namespace tn {

// Also covers an object that goes without OnDestroy; after OnDestroy the second call does nothing.
SpriteRenderer::~SpriteRenderer() { WorldRenderer::Unregister(this); }

void SpriteRenderer::Awake() { WorldRenderer::Register(this); }

void SpriteRenderer::OnDestroy() { WorldRenderer::Unregister(this); }

// One non-zero axis is enough for `size` to win, so (2, 0) is used as it stands. Otherwise 200
// pixels at 100 per unit give 2 world units.
Vector2 SpriteRenderer::drawSize() const {
    if (size.x != 0 || size.y != 0) return size;
    if (!sprite || sprite->pixelsPerUnit <= 0) return {0, 0};
    return sprite->size() / sprite->pixelsPerUnit;
}

void SpriteRenderer::WorldCorners(Vector3 out[4]) const {
    Vector2 half = drawSize() * 0.5f;
    const Transform* t = transform();
    out[0] = t->TransformPoint(Vector3(-half.x, -half.y, 0));
    out[1] = t->TransformPoint(Vector3(-half.x, half.y, 0));
    out[2] = t->TransformPoint(Vector3(half.x, half.y, 0));
    out[3] = t->TransformPoint(Vector3(half.x, -half.y, 0));
}

Rect SpriteRenderer::bounds() const {
    Vector3 c[4];
    WorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x); x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y); y1 = std::max(y1, c[i].y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void SpriteRenderer::Draw(const Camera& camera) const {
    if (!sprite || _color.a <= 0.0f) return;
    Vector3 world[4];
    WorldCorners(world);
    Vector2 s[4];
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
    for (int i = 0; i < 4; ++i) {
        s[i] = camera.WorldToScreenPoint(world[i]);
        x0 = std::min(x0, s[i].x); x1 = std::max(x1, s[i].x);
        y0 = std::min(y0, s[i].y); y1 = std::max(y1, s[i].y);
    }
    Rect view = camera.pixelRect();
    // Shadows reach a little beyond the sprite; keep a margin so they are not culled with it.
    float margin = 0.25f * std::max(x1 - x0, y1 - y0);
    if (x1 + margin < view.xMin() || x0 - margin > view.xMax() || y1 + margin < view.yMin() || y0 - margin > view.yMax())
        return;
    // Measured along the quad's own edges, so a rotated sprite asks for its real size and not that
    // of its bounding box.
    Vector2 across = s[2] - s[1], up = s[1] - s[0];
    int pw = std::max(1, static_cast<int>(std::lround(across.Magnitude())));
    int ph = std::max(1, static_cast<int>(std::lround(up.Magnitude())));
    if (pw <= 1 && ph <= 1 && across.Magnitude() < 0.5f) return;

    Rect uv(0, 0, 1, 1);
    // A negative extent starting at 1 reads the texture backwards. The corners stay put, and the
    // shadow shares the same mirrored coordinates.
    if (flipX) uv = Rect(1, uv.y, -1, uv.height);
    if (flipY) uv = Rect(uv.x, 1, uv.width, -1);

    bool dissolving = material.GetFloat("_IsDissolving") > 0.5f;
    if (castShadows && !dissolving) {
        int pad = 0;
        if (TextureRef shadow = SpriteEffects::Shadow(*sprite, pw, ph, pad)) {
            // Screen steps for one texture pixel along each edge. The pad is laid out with them,
            // so the shadow's margin turns with the sprite.
            Vector2 ax = across / static_cast<float>(pw), ay = up / static_cast<float>(ph);
            // Five percent of the shorter side, at least 2 pixels: a 200 x 300 sprite shifts its
            // shadow by 10.
            float off = std::max(2.0f, 0.05f * std::min(pw, ph));
            Vector2 shift(off, -off);  // down and to the right on screen
            Vector2 px = ax * static_cast<float>(pad), py = ay * static_cast<float>(pad);
            Vector2 sc[4] = {s[0] - px - py + shift, s[1] - px + py + shift, s[2] + px + py + shift, s[3] + px - py + shift};
            Graphics::DrawTexture(shadow, sc, uv, Color(1, 1, 1, _color.a));
        }
    }
    TextureRef tex = dissolving ? SpriteEffects::Dissolve(*sprite, pw, ph, material.GetFloat("_Dissolve"))
                                : sprite->TextureForSize(pw, ph);
    // Null here includes a dissolve that has removed everything.
    if (tex) Graphics::DrawTexture(tex, s, uv, _color);
}

} // namespace tn
