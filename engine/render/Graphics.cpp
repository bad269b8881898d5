#include "render/Graphics.h"

#include "core/Log.h"
#include "core/Screen.h"
#include "render/RenderDevice.h"
#include "render/detail/DrawList.h"
#include "render/detail/SoftwareBlitter.h"
#include "render/detail/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace tn {

namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

SDL_Color ToSdlColor(Color c) { return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

SDL_BlendMode ToSdlBlend(BlendMode b) { return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

bool Near(float a, float b) { return std::fabs(a - b) < 1e-3f; }

std::vector<SDL_Vertex>& VertexBuffer() {
    static std::vector<SDL_Vertex> buffer;
    return buffer;
}
std::vector<int>& IndexBuffer() {
    static std::vector<int> buffer;
    return buffer;
}

// A step that draws `src` of a texture into `dst`, under the current clip.
DrawStep TexturedStep(DrawStep::Type type, const TextureRef& t, const SDL_Rect& dst, const SDL_Rect& src, SDL_Color col) {
    DrawStep step;
    step.type = type;
    step.clip = DrawList::CurrentClip();
    step.dst = dst;
    step.src = src;
    step.color = col;
    step.texture = t;
    return step;
}

// An unscaled, unflipped alpha quad on the offscreen surface, blended by our own blitter.
bool BlitDirect(const TextureRef& t, const SDL_Rect& dst, const SDL_Rect& src, SDL_Color col) {
    if (!RenderDevice::surface() || t->premultiplied.empty()) return false;
    DrawList::Add(TexturedStep(DrawStep::Type::Blit, t, dst, src, col));
    return true;
}

// A textured rectangle in SDL pixels. On the software renderer an unscaled copy is a plain blit,
// several times faster than rasterising two triangles.
void DrawRect(const TextureRef& t, const SDL_Rect& dst, const SDL_Rect& src, int flip, SDL_Color col, BlendMode blend) {
    if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return;
    if (flip == SDL_FLIP_NONE && blend == BlendMode::Alpha && dst.w == src.w && dst.h == src.h &&
        RenderDevice::kind() == RenderBackendKind::Offscreen && BlitDirect(t, dst, src, col))
        return;
    DrawStep step = TexturedStep(DrawStep::Type::Copy, t, dst, src, col);
    step.flip = flip;
    // An opaque image at full alpha covers what is below: a plain copy is cheaper than blending.
    bool copy = t->opaque && blend == BlendMode::Alpha && col.a == 255;
    step.blend = copy ? SDL_BLENDMODE_NONE : ToSdlBlend(blend);
    step.needsWhole = flip != SDL_FLIP_NONE || dst.w != src.w || dst.h != src.h;
    DrawList::Add(std::move(step));
}

// Screen rectangle (y up) and the uv rectangle mapped onto it, with mirroring from reversed uvs.
void DrawMapped(const TextureRef& tex, float left, float bottom, float right, float top, float u0, float v0, float u1, float v1,
                SDL_Color col, BlendMode blend) {
    const Texture& t = *tex;
    // u0/v0 belong to the left/top edge, u1/v1 to the right/bottom edge.
    int flip = SDL_FLIP_NONE;
    if (u1 < u0) { std::swap(u0, u1); flip |= SDL_FLIP_HORIZONTAL; }
    if (v1 < v0) { std::swap(v0, v1); flip |= SDL_FLIP_VERTICAL; }
    int x0 = static_cast<int>(std::lround(left)), x1 = static_cast<int>(std::lround(right));
    int y0 = static_cast<int>(std::lround(RenderDevice::ToSdlY(top)));
    int y1 = static_cast<int>(std::lround(RenderDevice::ToSdlY(bottom)));
    int sx0 = static_cast<int>(std::lround(u0 * t.width)), sx1 = static_cast<int>(std::lround(u1 * t.width));
    int sy0 = static_cast<int>(std::lround(v0 * t.height)), sy1 = static_cast<int>(std::lround(v1 * t.height));
    sx0 = std::clamp(sx0, 0, t.width); sx1 = std::clamp(sx1, 0, t.width);
    sy0 = std::clamp(sy0, 0, t.height); sy1 = std::clamp(sy1, 0, t.height);
    // Rounding both edges of a quad at a fractional position can make it one pixel wider than its
    // texels: keep it exactly texel-sized then, so it stays an unscaled blit.
    if (std::fabs((right - left) - static_cast<float>(sx1 - sx0)) < 1.0f) x1 = x0 + (sx1 - sx0);
    if (std::fabs((top - bottom) - static_cast<float>(sy1 - sy0)) < 1.0f) y1 = y0 + (sy1 - sy0);
    DrawRect(tex, SDL_Rect{x0, y0, x1 - x0, y1 - y0}, SDL_Rect{sx0, sy0, sx1 - sx0, sy1 - sy0}, flip, col, blend);
}

// Two triangles (a, b, c) + (a, c, d) covering an axis-aligned rectangle with uvs aligned to it and
// one colour can be drawn as a rectangle.
struct Quad {
    float left, bottom, right, top;
    float uLeft, vTop, uRight, vBottom;
    Color color;
};

bool AsQuad(const Vertex2D* v, int vertexCount, const int* idx, Quad& out) {
    for (int k = 0; k < 6; ++k)
        if (idx[k] < 0 || idx[k] >= vertexCount) return false;
    if (idx[3] != idx[0] || idx[4] != idx[2]) return false;
    const Vertex2D* q[4] = {&v[idx[0]], &v[idx[1]], &v[idx[2]], &v[idx[5]]};
    float minX = q[0]->position.x, maxX = minX, minY = q[0]->position.y, maxY = minY;
    for (const Vertex2D* p : q) {
        minX = std::min(minX, p->position.x); maxX = std::max(maxX, p->position.x);
        minY = std::min(minY, p->position.y); maxY = std::max(maxY, p->position.y);
        if (!(p->color == q[0]->color)) return false;
    }
    if (maxX - minX < 0.5f || maxY - minY < 0.5f) return false;
    float uL = 0, uR = 0, vT = 0, vB = 0;
    int corners = 0;
    for (const Vertex2D* p : q) {
        bool left = Near(p->position.x, minX), right = Near(p->position.x, maxX);
        bool bottom = Near(p->position.y, minY), top = Near(p->position.y, maxY);
        if (left == right || bottom == top) return false;
        int bit = (left ? 0 : 1) | (bottom ? 0 : 2);
        if (corners & (1 << bit)) return false;
        corners |= 1 << bit;
        (left ? uL : uR) = p->uv.x;
        (top ? vT : vB) = p->uv.y;
    }
    // Every vertex on an edge must share that edge's uv coordinate, or the mapping is not a rectangle.
    for (const Vertex2D* p : q) {
        bool left = Near(p->position.x, minX), top = Near(p->position.y, maxY);
        if (!Near(p->uv.x, left ? uL : uR) || !Near(p->uv.y, top ? vT : vB)) return false;
    }
    out = Quad{minX, minY, maxX, maxY, uL, vT, uR, vB, q[0]->color};
    return true;
}

void SubmitTriangles(const TextureRef& tex, const Vertex2D* vertices, int vertexCount, const int* indices, int indexCount,
                     BlendMode blend) {
    auto& buf = VertexBuffer();
    buf.resize(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex2D& s = vertices[i];
        buf[i] = SDL_Vertex{SDL_FPoint{s.position.x, RenderDevice::ToSdlY(s.position.y)}, ToSdlColor(s.color),
                            SDL_FPoint{s.uv.x, s.uv.y}};
    }
    DrawStep step;
    step.type = DrawStep::Type::Geometry;
    step.clip = DrawList::CurrentClip();
    step.blend = ToSdlBlend(blend);
    step.texture = tex;
    step.needsWhole = true;
    DrawList::Add(std::move(step), buf.data(), vertexCount, indices, indices ? indexCount : 0);
}

} // namespace

bool Graphics::IsAvailable() { return RenderDevice::HasRenderer(); }

int Graphics::width() { return RenderDevice::HasRenderer() ? RenderDevice::width() : Screen::width(); }
int Graphics::height() { return RenderDevice::HasRenderer() ? RenderDevice::height() : Screen::height(); }

TextureRef Graphics::CreateTexture(const uint32_t* rgba, int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    auto tex = std::make_shared<Texture>();
    tex->width = w;
    tex->height = h;
    tex->generation = RenderDevice::generation();
    static std::atomic<uint64_t> serials{0};
    tex->serial = ++serials;
    // Without a renderer the texture only carries its size (layout still works headless).
    if (!RenderDevice::HasRenderer() || !rgba) return tex;
    SDL_Texture* t = SDL_CreateTexture(RenderDevice::renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
        Log::Error("cannot create a {}x{} texture: {}", w, h, SDL_GetError());
        return tex;
    }
    // Our bytes are R,G,B,A in memory (SDL's RGBA32); the texture stores the renderer's native ARGB8888,
    // which the software renderer blits without conversion.
    std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, w * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4);
    SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Smooth scaling on a window; the software surface keeps nearest sampling (fast, and exact for
    // golden images). Set per texture so no global hint leaks from one backend to the next.
    SDL_SetTextureScaleMode(t, RenderDevice::kind() == RenderBackendKind::Window ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (RenderDevice::kind() == RenderBackendKind::Offscreen)
        SoftwareBlitter::Premultiply(rgba, static_cast<size_t>(w) * h, tex->premultiplied);
    tex->sdl = t;
    tex->opaque = std::all_of(rgba, rgba + static_cast<size_t>(w) * h, [](uint32_t p) { return (p >> 24) == 0xFF; });
    return tex;
}

int Graphics::TextureWidth(const TextureRef& t) { return t ? t->width : 0; }
int Graphics::TextureHeight(const TextureRef& t) { return t ? t->height : 0; }

void Graphics::DrawTexture(const TextureRef& tex, const Vector2 corners[4], Rect uv, Color tint, BlendMode blend) {
    if (!tex || !tex->IsLive() || RenderDevice::ClipIsEmpty() || tint.a <= 0.0f) return;
    const Vector2 &bl = corners[0], &tl = corners[1], &tr = corners[2], &br = corners[3];
    SDL_Color col = ToSdlColor(tint);
    if (Near(bl.x, tl.x) && Near(tr.x, br.x) && Near(tl.y, tr.y) && Near(bl.y, br.y)) {
        // Axis-aligned: corners may still be mirrored (right of left, below top), which flips the uvs.
        float u0 = uv.x, u1 = uv.x + uv.width, vTop = uv.y, vBottom = uv.y + uv.height;
        if (tr.x < tl.x) std::swap(u0, u1);
        if (tl.y < bl.y) std::swap(vTop, vBottom);
        float left = std::min(tl.x, tr.x), right = std::max(tl.x, tr.x);
        float bottom = std::min(bl.y, tl.y), top = std::max(bl.y, tl.y);
        if (right - left >= 0.5f && top - bottom >= 0.5f)
            DrawMapped(tex, left, bottom, right, top, u0, vTop, u1, vBottom, col, blend);
        return;
    }
    const Vector2 uvs[4] = {{uv.x, uv.y + uv.height}, {uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = SDL_Vertex{SDL_FPoint{corners[i].x, RenderDevice::ToSdlY(corners[i].y)}, col, SDL_FPoint{uvs[i].x, uvs[i].y}};
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    DrawStep step;
    step.type = DrawStep::Type::Geometry;
    step.clip = DrawList::CurrentClip();
    step.blend = ToSdlBlend(blend);
    step.texture = tex;
    step.needsWhole = true;
    DrawList::Add(std::move(step), v, 4, kQuad, 6);
}

void Graphics::DrawGeometry(const TextureRef& tex, const Vertex2D* vertices, int vertexCount, const int* indices,
                            int indexCount, BlendMode blend) {
    if (!RenderDevice::HasRenderer() || RenderDevice::ClipIsEmpty() || !vertices || vertexCount <= 0) return;
    if (tex && !tex->IsLive()) return;
    if (!tex || !indices || indexCount < 6 || indexCount % 3 != 0) {
        SubmitTriangles(tex, vertices, vertexCount, indices, indexCount, blend);
        return;
    }
    // Glyph runs and images are lists of axis-aligned quads: draw those as rectangles, in order,
    // and hand everything else to the triangle rasteriser.
    auto& pending = IndexBuffer();
    pending.clear();
    auto flush = [&] {
        if (pending.empty()) return;
        SubmitTriangles(tex, vertices, vertexCount, pending.data(), static_cast<int>(pending.size()), blend);
        pending.clear();
    };
    int i = 0;
    for (; i + 6 <= indexCount; i += 6) {
        Quad q;
        if (AsQuad(vertices, vertexCount, indices + i, q)) {
            flush();
            DrawMapped(tex, q.left, q.bottom, q.right, q.top, q.uLeft, q.vTop, q.uRight, q.vBottom, ToSdlColor(q.color), blend);
        } else {
            pending.insert(pending.end(), indices + i, indices + i + 6);
        }
    }
    pending.insert(pending.end(), indices + i, indices + indexCount);
    flush();
}

void Graphics::FillRect(Rect r, Color c) {
    if (!RenderDevice::HasRenderer() || RenderDevice::ClipIsEmpty() || c.a <= 0.0f) return;
    int x0 = static_cast<int>(std::lround(r.xMin())), x1 = static_cast<int>(std::lround(r.xMax()));
    int y0 = static_cast<int>(std::lround(RenderDevice::ToSdlY(r.yMax())));
    int y1 = static_cast<int>(std::lround(RenderDevice::ToSdlY(r.yMin())));
    if (x1 <= x0 || y1 <= y0) return;
    SDL_Color col = ToSdlColor(c);
    DrawStep step;
    step.type = DrawStep::Type::Fill;
    step.clip = DrawList::CurrentClip();
    step.dst = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    step.color = col;
    step.blend = col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    DrawList::Add(std::move(step));
}

void Graphics::PushClipRect(Rect r) { RenderDevice::PushClip(r); }
void Graphics::PopClipRect() { RenderDevice::PopClip(); }

} // namespace tn
