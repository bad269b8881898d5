/*
 * Builds a mesh in the rectangle's local space and draws it with a texture rasterised for the size
 * it covers. BuildMesh takes the area from DrawRect and picks one builder: sliced, filled or a
 * plain quad. OnDraw then transforms the positions into scratch vertices and submits them in one
 * call. A fully transparent colour or an empty mesh ends the draw before a texture is requested.
 * Positions have y up while v runs down from the top, so each builder flips v.
 */
#include "ui/Image.h"

#include "core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace tn {

void Image::SetNativeSize() {
    if (!sprite || !rectTransform()) return;
    rectTransform()->SetSizeDelta(sprite->size());
}

// With preserveAspect, fits the sprite inside the rectangle and centres it: a square sprite in 200
// x 100 becomes 100 wide, starting 50 from the left. Empty sizes return the rectangle as it is,
// which avoids dividing by zero.
Rect Image::DrawRect() const {
    Rect r = rectTransform()->rect();
    if (!preserveAspect || !sprite || type == ImageType::Sliced) return r;
    Vector2 s = sprite->size();
    if (s.x <= 0 || s.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float spriteAspect = s.x / s.y;
    if (r.width / r.height > spriteAspect) {
        float w = r.height * spriteAspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    float h = r.width / spriteAspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

// uvFromTop: u left to right, v measured from the top of the image (0 top, 1 bottom).
void Image::AddQuad(Mesh& m, Rect p, Rect uv) const {
    // Indices count from the vertices already in the mesh, so a quad can be appended to existing
    // geometry.
    int base = static_cast<int>(m.positions.size());
    m.positions.insert(m.positions.end(), {{p.xMin(), p.yMin()}, {p.xMin(), p.yMax()}, {p.xMax(), p.yMax()}, {p.xMax(), p.yMin()}});
    m.uvs.insert(m.uvs.end(), {{uv.xMin(), uv.yMax()}, {uv.xMin(), uv.yMin()}, {uv.xMax(), uv.yMin()}, {uv.xMax(), uv.yMax()}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Image::BuildSliced(Mesh& m, Rect r) const {
    SpriteBorder b = sprite->border;
    Vector2 s = sprite->size();
    float k = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    float bl = b.left * k, br = b.right * k, bb = b.bottom * k, bt = b.top * k;
    // A rectangle smaller than its corners shrinks them evenly rather than overlapping.
    if (bl + br > r.width && bl + br > 0) { float f = r.width / (bl + br); bl *= f; br *= f; }
    if (bb + bt > r.height && bb + bt > 0) { float f = r.height / (bb + bt); bb *= f; bt *= f; }
    const float xs[4] = {r.xMin(), r.xMin() + bl, r.xMax() - br, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bb, r.yMax() - bt, r.yMax()};
    // The uv cuts use the unscaled border, so corners that were shrunk above squeeze their part of
    // the sprite instead of cropping it.
    float us[4] = {0, b.left / s.x, 1 - b.right / s.x, 1};
    float vs[4] = {1, 1 - b.bottom / s.y, b.top / s.y, 0};  // from the top
    // Borders that meet leave a centre band with no texels; stretch the texel between them (at the
    // size the sprite is rasterised, which may be smaller than its native size).
    Vector3 ls = rectTransform()->lossyScale();
    const float texelU = 1 / std::max(1.0f, s.x * std::fabs(ls.x) * k), texelV = 1 / std::max(1.0f, s.y * std::fabs(ls.y) * k);
    // Borders of 8 + 8 on a 16 pixel sprite at scale 1 both cut at 0.5; with a texel of 1/16 the
    // centre becomes 0.46875 to 0.53125.
    if (us[2] - us[1] < texelU) { float m = (us[1] + us[2]) * 0.5f; us[1] = m - 0.5f * texelU; us[2] = m + 0.5f * texelU; }
    if (vs[1] - vs[2] < texelV) { float m = (vs[1] + vs[2]) * 0.5f; vs[1] = m + 0.5f * texelV; vs[2] = m - 0.5f * texelV; }
    // Neighbouring patches share a 4 x 4 grid of vertices, stored row by row from the bottom, so
    // vertex (i, j) has index j * 4 + i.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            m.positions.push_back({xs[i], ys[j]});
            m.uvs.push_back({us[i], vs[j]});
        }
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // A zero border, or corners that use up the whole length, leaves bands without area;
            // their vertices stay but get no triangles.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            int a = j * 4 + i, bIdx = a + 1, c = a + 5, d = a + 4;
            m.indices.insert(m.indices.end(), {a, d, c, a, c, bIdx});
        }
}

void Image::BuildFilled(Mesh& m, Rect r) const {
    float f = _fillAmount;
    if (f <= 0) return;
    if (fillMethod == FillMethod::Radial360) {
        BuildRadial(m, r);
        return;
    }
    Rect p = r, uv{0, 0, 1, 1};
    if (fillMethod == FillMethod::Horizontal) {
        p.width = r.width * f;
        uv.width = f;
        // Position and uv are cut from the same side, so the sprite is revealed rather than
        // squashed: at 0.25 from the right, the last quarter of the rectangle shows u from 0.75 to
        // 1.
        if (fillOrigin == 1) { p.x = r.xMax() - p.width; uv.x = 1 - f; }
    } else {
        p.height = r.height * f;
        uv.height = f;
        if (fillOrigin == 1) p.y = r.yMax() - p.height;  // from the top: uv starts at 0
        else uv.y = 1 - f;
    }
    AddQuad(m, p, uv);
}

// Builds a triangle fan around the centre. Its rim points lie where the sweep starts, at each
// rectangle corner the sweep passes, and where it ends; without the corner points the fan would
// cut straight across them.
void Image::BuildRadial(Mesh& m, Rect r) const {
    if (_fillAmount >= 1) {
        AddQuad(m, r, {0, 0, 1, 1});
        return;
    }
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    if (hw <= 0 || hh <= 0) return;
    const Vector2 c = r.center();
    // Degrees counter-clockwise from the right, indexed by fillOrigin; an index out of range is
    // clamped.
    static const float kOriginDeg[4] = {-90, 0, 90, 180};
    const float start = kOriginDeg[std::clamp(fillOrigin, 0, 3)];
    const float dirSign = fillClockwise ? -1.0f : 1.0f;
    const float sweep = _fillAmount * 360.0f;
    auto boundary = [&](float deg) {
        float a = deg * Mathf::Deg2Rad;
        float cx = std::cos(a), sy = std::sin(a);
        // The ray from the centre ends at whichever side it meets first. A ray parallel to a pair
        // of sides gets a huge distance to them instead of a division by zero.
        float t = std::min(std::fabs(cx) > 1e-6f ? hw / std::fabs(cx) : 1e30f, std::fabs(sy) > 1e-6f ? hh / std::fabs(sy) : 1e30f);
        return Vector2{c.x + cx * t, c.y + sy * t};
    };
    // Sweep offsets of the rectangle's corners, in the fill direction.
    const float cornerDeg = std::atan2(hh, hw) * Mathf::Rad2Deg;
    const float corners[4] = {cornerDeg, 180 - cornerDeg, 180 + cornerDeg, 360 - cornerDeg};
    std::vector<float> offsets{0};
    for (float cd : corners) {
        // Turns a corner's angle into degrees travelled from the start, in 0 to 360. Clockwise
        // from the bottom (-90), the corner at 45 gives -135, so 225; a fill of 0.75 sweeps 270
        // and includes it.
        float u = std::fmod(dirSign * (cd - start), 360.0f);
        if (u < 0) u += 360.0f;
        if (u > 0 && u < sweep) offsets.push_back(u);
    }
    // The corners are listed counter-clockwise from the right, so they need sorting into travel
    // order. The sweep's end goes last because each kept offset is smaller.
    std::sort(offsets.begin(), offsets.end());
    offsets.push_back(sweep);
    auto uvOf = [&](Vector2 p) { return Vector2{(p.x - r.xMin()) / r.width, 1 - (p.y - r.yMin()) / r.height}; };
    int centerIndex = static_cast<int>(m.positions.size());
    m.positions.push_back(c);
    m.uvs.push_back(uvOf(c));
    for (float u : offsets) {
        Vector2 p = boundary(start + dirSign * u);
        m.positions.push_back(p);
        m.uvs.push_back(uvOf(p));
    }
    // The rim follows the centre vertex, so k offsets give k - 1 triangles.
    for (size_t i = 1; i + 1 < offsets.size() + 1; ++i)
        m.indices.insert(m.indices.end(), {centerIndex, centerIndex + static_cast<int>(i), centerIndex + static_cast<int>(i) + 1});
}

Image::Mesh Image::BuildMesh() const {
    Mesh m;
    if (!rectTransform()) return m;
    Rect r = DrawRect();
    if (r.width <= 0 || r.height <= 0) return m;
    // A sliced image without a sprite, border or native size falls through to the plain quad.
    bool sliced = type == ImageType::Sliced && sprite && !sprite->border.IsZero() && sprite->size().x > 0 && sprite->size().y > 0;
    if (sliced) BuildSliced(m, r);
    else if (type == ImageType::Filled) BuildFilled(m, r);
    else AddQuad(m, r, {0, 0, 1, 1});
    return m;
}

void Image::OnDraw(float groupAlpha) {
    Color col = FinalColor(groupAlpha);
    if (col.a <= 0) return;
    RectTransform* rt = rectTransform();
    Mesh m = BuildMesh();
    if (m.indices.empty()) return;

    TextureRef tex;
    if (sprite) {
        // Rasterise at the size the sprite covers on screen (sliced: at the scale its corners are drawn).
        Rect r = DrawRect();
        Vector3 s = rt->lossyScale();
        // Mirrored objects have a negative scale, but the raster size must be positive.
        float sx = std::fabs(s.x), sy = std::fabs(s.y);
        int w, h;
        // This scale matches the texel size that BuildSliced uses for its centre band; change both
        // together.
        if (type == ImageType::Sliced && !sprite->border.IsZero()) {
            float k = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
            w = Mathf::CeilToInt(sprite->size().x * sx * k);
            h = Mathf::CeilToInt(sprite->size().y * sy * k);
        } else {
            w = Mathf::CeilToInt(r.width * sx);
            h = Mathf::CeilToInt(r.height * sy);
        }
        tex = sprite->TextureForSize(std::max(1, w), std::max(1, h));
        // With a sprite set but no texture for it, nothing is drawn; an untextured colour
        // rectangle is for images without a sprite.
        if (!tex) return;
    }
    _vertices.clear();
    _vertices.reserve(m.positions.size());
    for (size_t i = 0; i < m.positions.size(); ++i) {
        Vector3 p = rt->TransformPoint({m.positions[i].x, m.positions[i].y, 0});
        _vertices.push_back({{p.x, p.y}, col, m.uvs[i]});
    }
    Graphics::DrawGeometry(tex, _vertices.data(), static_cast<int>(_vertices.size()), m.indices.data(),
                           static_cast<int>(m.indices.size()));
}

} // namespace tn
