/*
 * Holds the open backend, its size and the clip stack, and hands the clip to SDL. Attach and
 * Detach swap the backend and raise the generation; PushClip, PopClip and ResetClip change the
 * stack and then call ApplyClip. Stack entries are y-up floats, already intersected with the ones
 * outside them; CurrentClipSdl turns the top one into SDL's y-down integers.
 */
#include "render/RenderDevice.h"

#include "core/Screen.h"
#include "render/detail/DrawList.h"

#include <SDL.h>

namespace tn {

void RenderDevice::Attach(RenderBackendKind kind, SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface,
                          int width, int height) {
    DrawList::Forget();
    ++_generation;
    Ctx()._kind = kind;
    Ctx()._window = window;
    Ctx()._renderer = renderer;
    Ctx()._surface = surface;
    Ctx()._clips.clear();
    Ctx()._clipEmpty = false;
    Ctx()._coversTarget = true;
    SetSize(width, height);
}

void RenderDevice::Detach() {
    // Kept drawing steps hold textures of this backend: let them go while it still exists.
    DrawList::Forget();
    ++_generation;
    Ctx()._kind = RenderBackendKind::None;
    Ctx()._window = nullptr;
    Ctx()._renderer = nullptr;
    Ctx()._surface = nullptr;
    Ctx()._clips.clear();
    Ctx()._clipEmpty = false;
}

void RenderDevice::SetSize(int width, int height) {
    Ctx()._width = width;
    Ctx()._height = height;
    // A zero size is stored here but not passed on, so Screen keeps its last usable size.
    if (width > 0 && height > 0) Screen::SetSize(width, height);
}

Rect RenderDevice::CurrentClip() {
    if (Ctx()._clips.empty()) return Rect(0, 0, static_cast<float>(Ctx()._width), static_cast<float>(Ctx()._height));
    return Ctx()._clips.back();
}

void RenderDevice::CurrentClipSdl(int& x0, int& y0, int& x1, int& y1) {
    if (Ctx()._clips.empty()) {
        x0 = 0; y0 = 0; x1 = Ctx()._width; y1 = Ctx()._height;
        return;
    }
    const Rect& c = Ctx()._clips.back();
    x0 = static_cast<int>(std::lround(c.xMin()));
    x1 = static_cast<int>(std::lround(c.xMax()));
    // Flipping y swaps the edges, so yMax gives the top: with height 100, a clip from y 10 to 30
    // becomes 70 to 90. Edges are rounded, not sizes, so clips that share an edge still meet.
    y0 = static_cast<int>(std::lround(ToSdlY(c.yMax())));
    y1 = static_cast<int>(std::lround(ToSdlY(c.yMin())));
}

void RenderDevice::PushClip(Rect r) {
    Rect outer = CurrentClip();
    float x0 = std::max(outer.xMin(), r.xMin()), y0 = std::max(outer.yMin(), r.yMin());
    float x1 = std::min(outer.xMax(), r.xMax()), y1 = std::min(outer.yMax(), r.yMax());
    // Disjoint rectangles clamp to size 0 instead of going negative, and stay on the stack so the
    // matching PopClip balances.
    Ctx()._clips.push_back(Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)));
    ApplyClip();
}

void RenderDevice::PopClip() {
    if (Ctx()._clips.empty()) return;
    Ctx()._clips.pop_back();
    ApplyClip();
}

void RenderDevice::ResetClip() {
    Ctx()._clips.clear();
    ApplyClip();
}

void RenderDevice::ApplyClip() {
    Ctx()._clipEmpty = false;
    if (!Ctx()._renderer) return;
    if (Ctx()._clips.empty()) {
        SDL_RenderSetClipRect(Ctx()._renderer, nullptr);
        return;
    }
    int x0, top, x1, bottom;
    CurrentClipSdl(x0, top, x1, bottom);
    if (x1 <= x0 || bottom <= top) {
        // SDL keeps its earlier clip here; only this flag tells drawing calls that nothing may
        // show.
        Ctx()._clipEmpty = true;
        return;
    }
    SDL_Rect rect{x0, top, x1 - x0, bottom - top};
    SDL_RenderSetClipRect(Ctx()._renderer, &rect);
}

} // namespace tn
