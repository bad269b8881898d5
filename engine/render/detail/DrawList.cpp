/*
 * Records a frame as a list of drawing steps and repaints only the areas that differ from the
 * frame before. Begin opens the recording, Add works out each step's bounds and hash and appends
 * it, and End compares both lists, gathers the changed areas and replays the steps that touch them
 * through Execute. The finished list then becomes the one to compare with next time. A step added
 * outside Begin and End is drawn at once. Forget drops both frames, so the next End repaints
 * everything.
 */
#include "render/detail/DrawList.h"

#include "render/RenderDevice.h"
#include "render/RenderPipeline.h"
#include "render/detail/SoftwareBlitter.h"
#include "render/detail/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace tn {
namespace {

constexpr size_t kMaxAreas = 24;  // more separate changes than this: one box around them all

bool IsEmpty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

// Rectangles that are apart or only touch give zero width or height, which IsEmpty recognises.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The box around both, including any gap between them. Settle relies on this to merge areas, at
// the price of some extra pixels.
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

bool Overlaps(const SDL_Rect& a, const SDL_Rect& b) { return !IsEmpty(Intersect(a, b)); }

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w && inner.y + inner.h <= outer.y + outer.h;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

SDL_Rect Target() { return SDL_Rect{0, 0, RenderDevice::width(), RenderDevice::height()}; }

// Hashes raw bytes, xor then multiply. Add takes a value's whole storage, so it suits only types
// without padding, whose stray bytes could make equal values differ.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T> void Add(const T& v) { Bytes(&v, sizeof v); }
};

// Areas that do not overlap, and each step that must be drawn whole lies inside one of them.
void Settle(std::vector<SDL_Rect>& areas, const std::vector<DrawStep>& steps) {
    // Each pass makes at most one merge or extension and starts again, since a grown area may now
    // touch others. It ends because a merge lowers the number of areas, and growth is bounded by
    // the steps' own bounds.
    for (bool changed = true; changed;) {
        changed = false;
        if (areas.size() > kMaxAreas) {
            SDL_Rect all = areas.front();
            for (const SDL_Rect& r : areas) all = Union(all, r);
            areas.assign(1, all);
        }
        // Overlapping areas would have their shared pixels drawn twice. Boxes 10 wide and high at
        // (0, 0) and (5, 5) become one of 15 x 15 at (0, 0).
        for (size_t i = 0; i < areas.size() && !changed; ++i)
            for (size_t j = i + 1; j < areas.size(); ++j)
                if (Overlaps(areas[i], areas[j])) {
                    areas[i] = Union(areas[i], areas[j]);
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                    changed = true;
                    break;
                }
        if (changed) continue;
        for (const DrawStep& s : steps) {
            if (!s.needsWhole) continue;
            // `first` is the first area that the step touches without fitting inside; areas.size()
            // means there is none. A step that touches no area is not replayed and needs nothing.
            size_t first = areas.size();
            bool inside = false;
            for (size_t i = 0; i < areas.size(); ++i) {
                if (!Overlaps(areas[i], s.bounds)) continue;
                if (Contains(areas[i], s.bounds)) { inside = true; break; }
                if (first == areas.size()) first = i;
            }
            if (inside || first == areas.size()) continue;
            // Only one area grows to hold the step. If others touched it too, they now overlap
            // this one and are merged on the next pass.
            areas[first] = Union(areas[first], s.bounds);
            changed = true;
            break;
        }
    }
}

// The step paints every pixel of `area` with opaque colour, whatever was there before.
bool Covers(const DrawStep& s, const SDL_Rect& area) {
    // A wrong yes would leave stale pixels on screen, while a wrong no costs only time, so Copy
    // and Geometry steps never count as covering.
    if (!Contains(s.bounds, area)) return false;
    switch (s.type) {
    case DrawStep::Type::Clear: return true;
    case DrawStep::Type::Fill: return s.blend == SDL_BLENDMODE_NONE;
    case DrawStep::Type::Blit:
        // The texture and the tint must both be fully opaque, or the pixels beneath would show
        // through.
        return s.texture && s.texture->opaque && s.color.a == 255;
    default: return false;
    }
}

} // namespace

SDL_Rect DrawList::CurrentClip() {
    int x0, y0, x1, y1;
    RenderDevice::CurrentClipSdl(x0, y0, x1, y1);
    return Intersect(SDL_Rect{x0, y0, x1 - x0, y1 - y0}, Target());
}

// Clearing _valid is what makes the next End treat the whole target as changed.
void DrawList::Forget() {
    Ctx()._previous = Frame{};
    Ctx()._current = Frame{};
    Ctx()._recording = false;
    Ctx()._valid = false;
}

// Only the current list is emptied; the previous one is still needed for the comparison in End.
void DrawList::Begin() {
    Ctx()._current.Clear();
    Ctx()._recording = true;
}

void DrawList::Add(DrawStep step, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount) {
    const SDL_Rect target = Target();
    // A clear ignores the clip in force and covers the whole target.
    if (step.type == DrawStep::Type::Clear) {
        step.clip = target;
        step.dst = target;
    }
    if (step.type == DrawStep::Type::Geometry) {
        if (!vertices || vertexCount <= 0) return;
        float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
        for (int i = 1; i < vertexCount; ++i) {
            x0 = std::min(x0, vertices[i].position.x); x1 = std::max(x1, vertices[i].position.x);
            y0 = std::min(y0, vertices[i].position.y); y1 = std::max(y1, vertices[i].position.y);
        }
        // The test is negated because comparisons with NaN are false. The limit also keeps the
        // casts below within the range of int.
        if (!(x0 > -1e6f && x1 < 1e6f && y0 > -1e6f && y1 < 1e6f)) {
            step.bounds = step.clip;  // far off or not a number: assume the whole clip
        } else {
            // One extra pixel on each side allows for edge rasterisation: x from 10.2 to 20.7
            // gives 9 to 22.
            int ix0 = static_cast<int>(std::floor(x0)) - 1, iy0 = static_cast<int>(std::floor(y0)) - 1;
            int ix1 = static_cast<int>(std::ceil(x1)) + 1, iy1 = static_cast<int>(std::ceil(y1)) + 1;
            step.bounds = SDL_Rect{ix0, iy0, ix1 - ix0, iy1 - iy0};
        }
    } else {
        step.bounds = step.dst;
    }
    // Bounds hold just the pixels the step can change. A step with none is dropped here, so every
    // recorded step has a non-empty box.
    step.bounds = Intersect(Intersect(step.bounds, step.clip), target);
    if (IsEmpty(step.bounds)) return;
    step.hasClip = step.type != DrawStep::Type::Clear && RenderDevice::HasClip();
    step.textureSerial = step.texture ? step.texture->serial : 0;
    if (step.type == DrawStep::Type::Geometry) {
        step.vertexCount = static_cast<uint32_t>(vertexCount);
        step.indexCount = indices && indexCount > 0 ? static_cast<uint32_t>(indexCount) : 0;
    }

    if (!Ctx()._recording) {
        // Drawn outside a recorded frame: the offscreen pixels no longer match the last list.
        if (RenderDevice::kind() == RenderBackendKind::Offscreen) Invalidate();
        // The caller's vertex and index arrays are used directly, since nothing is stored for a
        // replay.
        Execute(step, target, vertices, indices && indexCount > 0 ? indices : nullptr);
        return;
    }
    // The hash takes in the same content that Same compares. Offsets into the frame's arrays are
    // left out: they shift when an earlier step changes, though the drawing itself does not.
    Hasher h;
    h.Add(step.type); h.Add(step.clip); h.Add(step.dst); h.Add(step.src); h.Add(step.color); h.Add(step.blend);
    h.Add(step.flip); h.Add(step.textureSerial); h.Add(step.hasClip);
    if (step.type == DrawStep::Type::Geometry) {
        // Stored as an offset and not a pointer, because the vector may reallocate as later steps
        // are added.
        step.firstVertex = static_cast<uint32_t>(Ctx()._current.vertices.size());
        Ctx()._current.vertices.insert(Ctx()._current.vertices.end(), vertices, vertices + vertexCount);
        h.Bytes(vertices, sizeof(SDL_Vertex) * static_cast<size_t>(vertexCount));
        step.firstIndex = static_cast<uint32_t>(Ctx()._current.indices.size());
        if (step.indexCount) {
            Ctx()._current.indices.insert(Ctx()._current.indices.end(), indices, indices + indexCount);
            h.Bytes(indices, sizeof(int) * static_cast<size_t>(indexCount));
        }
    }
    step.hash = h.h;
    Ctx()._current.steps.push_back(std::move(step));
}

void DrawList::Execute(const DrawStep& s, const SDL_Rect& area, const SDL_Vertex* vertices, const int* indices) {
    SDL_Renderer* ren = RenderDevice::renderer();
    if (!ren) return;
    // Outside a recorded frame the clip in force is already the step's own.
    const bool setClip = Ctx()._recording || Ctx()._replaying;
    const SDL_Rect clip = Intersect(s.clip, area);
    if (IsEmpty(clip)) return;
    // Blits write to the surface directly, where SDL's clip has no effect, so they cut their
    // rectangle themselves below.
    if (setClip && s.type != DrawStep::Type::Blit) {
        // A step drawn whole gets the very clip it was drawn with: it lies inside the area anyway.
        if (s.needsWhole) SDL_RenderSetClipRect(ren, s.hasClip ? &s.clip : nullptr);
        else SDL_RenderSetClipRect(ren, &clip);
    }
    switch (s.type) {
    case DrawStep::Type::Clear:
        SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(ren, s.color.r, s.color.g, s.color.b, s.color.a);
        // SDL_RenderClear ignores the clip rectangle and would wipe the whole target, so a replay
        // fills just the area instead.
        if (setClip) SDL_RenderFillRect(ren, &clip);
        else SDL_RenderClear(ren);
        break;
    case DrawStep::Type::Fill:
        SDL_SetRenderDrawBlendMode(ren, s.blend);
        SDL_SetRenderDrawColor(ren, s.color.r, s.color.g, s.color.b, s.color.a);
        SDL_RenderFillRect(ren, &s.dst);
        break;
    case DrawStep::Type::Blit: {
        SDL_Surface* surface = RenderDevice::surface();
        const Texture& t = *s.texture;
        if (!surface || t.premultiplied.empty()) return;
        SDL_Rect c = Intersect(Intersect(s.dst, clip), SDL_Rect{0, 0, surface->w, surface->h});
        if (IsEmpty(c)) return;
        // Commands SDL still holds must land first.
        SDL_RenderFlush(ren);
        const uint8_t a = s.color.a;
        // The tint is multiplied by alpha to match the premultiplied texels, in blue, green, red,
        // alpha order. Adding 127 rounds to nearest: 200 at alpha 128 gives 100.
        const uint8_t tint[4] = {static_cast<uint8_t>((s.color.b * a + 127) / 255), static_cast<uint8_t>((s.color.g * a + 127) / 255),
                                 static_cast<uint8_t>((s.color.r * a + 127) / 255), a};
        // The source start moves by as much as clipping cut from the destination: with dst.x = 10
        // and c.x = 15, reading begins 5 texels further in. This holds because a blit maps one
        // texel to one pixel.
        const uint32_t* sp = t.premultiplied.data() + static_cast<size_t>(s.src.y + (c.y - s.dst.y)) * t.width + s.src.x + (c.x - s.dst.x);
        // The pitch is in bytes and a pixel takes four, hence the division.
        uint32_t* dp = static_cast<uint32_t*>(surface->pixels) + static_cast<size_t>(c.y) * (surface->pitch / 4) + c.x;
        SoftwareBlitter::Blend(dp, surface->pitch / 4, sp, t.width, c.w, c.h, tint, t.opaque);
        break;
    }
    case DrawStep::Type::Copy: {
        SDL_Texture* tex = s.texture ? s.texture->sdl : nullptr;
        if (!tex) return;
        // Colour, alpha and blend settings stay on an SDL texture after the call, so each step
        // sets them anew.
        SDL_SetTextureColorMod(tex, s.color.r, s.color.g, s.color.b);
        SDL_SetTextureAlphaMod(tex, s.color.a);
        SDL_SetTextureBlendMode(tex, s.blend);
        if (s.flip == SDL_FLIP_NONE)
            SDL_RenderCopy(ren, tex, &s.src, &s.dst);
        else
            SDL_RenderCopyEx(ren, tex, &s.src, &s.dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(s.flip));
        break;
    }
    case DrawStep::Type::Geometry: {
        SDL_Texture* tex = s.texture ? s.texture->sdl : nullptr;
        if (tex) {
            // Undoes any tint a Copy step left on this texture; the colours of geometry come from
            // its vertices.
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            SDL_SetTextureBlendMode(tex, s.blend);
        } else {
            // Without a texture, SDL_RenderGeometry takes its blend mode from the renderer.
            SDL_SetRenderDrawBlendMode(ren, s.blend);
        }
        SDL_RenderGeometry(ren, tex, vertices, static_cast<int>(s.vertexCount), indices, indices ? static_cast<int>(s.indexCount) : 0);
        break;
    }
    }
}

// The hash is a quick first test; the full comparison then keeps a collision from passing a
// changed step as unchanged. Vertices are compared as bytes, so 0 and -0 count as different, which
// costs only a redraw.
bool DrawList::Same(const DrawStep& a, const Frame& fa, const DrawStep& b, const Frame& fb) {
    if (a.hash != b.hash || a.type != b.type || a.textureSerial != b.textureSerial || a.blend != b.blend || a.flip != b.flip ||
        a.hasClip != b.hasClip ||
        !SameRect(a.clip, b.clip) || !SameRect(a.dst, b.dst) || !SameRect(a.src, b.src) ||
        std::memcmp(&a.color, &b.color, sizeof a.color) != 0)
        return false;
    if (a.type != DrawStep::Type::Geometry) return true;
    if (a.vertexCount != b.vertexCount || a.indexCount != b.indexCount) return false;
    if (std::memcmp(fa.vertices.data() + a.firstVertex, fb.vertices.data() + b.firstVertex, sizeof(SDL_Vertex) * a.vertexCount) != 0)
        return false;
    return a.indexCount == 0 ||
           std::memcmp(fa.indices.data() + a.firstIndex, fb.indices.data() + b.firstIndex, sizeof(int) * a.indexCount) == 0;
}

// Returns the number of pixels repainted, summed over the areas; zero when both frames hold the
// same steps.
int64_t DrawList::End() {
    Ctx()._recording = false;
    const SDL_Rect target = Target();
    // Partial drawing builds on pixels left by the last frame. Once the device generation, surface
    // or size has changed, or no valid frame is remembered, those cannot be relied on and the
    // whole target is drawn.
    const bool whole = !RenderPipeline::partialRedraw || !Ctx()._valid || _generation != RenderDevice::generation() ||
                       Ctx()._surface != RenderDevice::surface() || Ctx()._width != target.w || Ctx()._height != target.h;
    std::vector<SDL_Rect> areas;
    if (whole) {
        areas.push_back(target);
    } else {
        // Steps common to both frames, in the same order, draw the same pixels; every other step,
        // gone or new, marks its pixels for drawing again.
        const auto& prev = Ctx()._previous.steps;
        const auto& cur = Ctx()._current.steps;
        // For each hash, the positions of the previous steps in rising order, with a cursor past
        // those already used up.
        std::unordered_map<uint64_t, std::pair<std::vector<uint32_t>, size_t>> byHash;
        byHash.reserve(prev.size());
        for (uint32_t i = 0; i < prev.size(); ++i) byHash[prev[i].hash].first.push_back(i);
        std::vector<bool> prevMatched(prev.size(), false);
        // Position of the last previous step matched. Matches may only move forward, because order
        // matters where steps overlap: going from A, B, C to A, C, B, A and C match, while B is
        // marked as both gone and new.
        int64_t last = -1;
        for (const DrawStep& s : cur) {
            bool matched = false;
            auto it = byHash.find(s.hash);
            if (it != byHash.end()) {
                auto& [list, cursor] = it->second;
                while (cursor < list.size() && static_cast<int64_t>(list[cursor]) <= last) ++cursor;
                for (size_t k = cursor; k < list.size(); ++k)
                    if (Same(prev[list[k]], Ctx()._previous, s, Ctx()._current)) {
                        last = list[k];
                        prevMatched[list[k]] = true;
                        cursor = k + 1;
                        matched = true;
                        break;
                    }
            }
            if (!matched) areas.push_back(s.bounds);
        }
        // Steps that are gone mark their old bounds, so what lay beneath them is painted again.
        for (size_t i = 0; i < prev.size(); ++i)
            if (!prevMatched[i]) areas.push_back(prev[i].bounds);
        Settle(areas, cur);
    }
    int64_t drawn = 0;
    // Recording is already off, so this flag tells Execute to set the clip for each step.
    Ctx()._replaying = true;
    const auto& steps = Ctx()._current.steps;
    for (const SDL_Rect& area : areas) {
        drawn += static_cast<int64_t>(area.w) * area.h;
        // What lies under the last step that paints every pixel of the area opaquely is never seen.
        size_t from = 0;
        // Searches from the top down, so the latest covering step wins; with none, replay starts
        // at step 0.
        for (size_t i = steps.size(); i-- > 0;)
            if (Covers(steps[i], area)) { from = i; break; }
        for (size_t i = from; i < steps.size(); ++i) {
            const DrawStep& s = steps[i];
            if (Overlaps(s.bounds, area))
                Execute(s, area, s.vertexCount ? Ctx()._current.vertices.data() + s.firstVertex : nullptr,
                        s.indexCount ? Ctx()._current.indices.data() + s.firstIndex : nullptr);
        }
    }
    Ctx()._replaying = false;
    if (SDL_Renderer* ren = RenderDevice::renderer()) {
        // Leaves the renderer without the last replayed step's clip, then hands the pending
        // commands over.
        SDL_RenderSetClipRect(ren, nullptr);
        SDL_RenderFlush(ren);
    }
    // Swapping lets the new recording reuse the old frame's storage. The values saved below are
    // what the next End checks before it trusts these pixels.
    std::swap(Ctx()._previous, Ctx()._current);
    Ctx()._current.Clear();
    Ctx()._valid = true;
    _generation = RenderDevice::generation();
    Ctx()._surface = RenderDevice::surface();
    Ctx()._width = target.w;
    Ctx()._height = target.h;
    return drawn;
}

} // namespace tn
