#include "render/RenderDevice.h"

#include "core/Screen.h"
#include "render/detail/DrawList.h"

#include <SDL.h>

namespace tn {

void RenderDevice::Attach(RenderBackendKind kind, SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface,
                          int width, int height) {
    DrawList::Forget();
    ++_generation;
    _kind = kind;
    _window = window;
    _renderer = renderer;
    _surface = surface;
    _clips.clear();
    _clipEmpty = false;
    _coversTarget = true;
    SetSize(width, height);
}

void RenderDevice::Detach() {
    // Kept drawing steps hold textures of this backend: let them go while it still exists.
    DrawList::Forget();
    ++_generation;
    _kind = RenderBackendKind::None;
    _window = nullptr;
    _renderer = nullptr;
    _surface = nullptr;
    _clips.clear();
    _clipEmpty = false;
}

void RenderDevice::SetSize(int width, int height) {
    _width = width;
    _height = height;
    if (width > 0 && height > 0) Screen::SetSize(width, height);
}

Rect RenderDevice::CurrentClip() {
    if (_clips.empty()) return Rect(0, 0, static_cast<float>(_width), static_cast<float>(_height));
    return _clips.back();
}

void RenderDevice::CurrentClipSdl(int& x0, int& y0, int& x1, int& y1) {
    if (_clips.empty()) {
        x0 = 0; y0 = 0; x1 = _width; y1 = _height;
        return;
    }
    const Rect& c = _clips.back();
    x0 = static_cast<int>(std::lround(c.xMin()));
    x1 = static_cast<int>(std::lround(c.xMax()));
    y0 = static_cast<int>(std::lround(ToSdlY(c.yMax())));
    y1 = static_cast<int>(std::lround(ToSdlY(c.yMin())));
}

void RenderDevice::PushClip(Rect r) {
    Rect outer = CurrentClip();
    float x0 = std::max(outer.xMin(), r.xMin()), y0 = std::max(outer.yMin(), r.yMin());
    float x1 = std::min(outer.xMax(), r.xMax()), y1 = std::min(outer.yMax(), r.yMax());
    _clips.push_back(Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)));
    ApplyClip();
}

void RenderDevice::PopClip() {
    if (_clips.empty()) return;
    _clips.pop_back();
    ApplyClip();
}

void RenderDevice::ResetClip() {
    _clips.clear();
    ApplyClip();
}

void RenderDevice::ApplyClip() {
    _clipEmpty = false;
    if (!_renderer) return;
    if (_clips.empty()) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    int x0, top, x1, bottom;
    CurrentClipSdl(x0, top, x1, bottom);
    if (x1 <= x0 || bottom <= top) {
        _clipEmpty = true;
        return;
    }
    SDL_Rect rect{x0, top, x1 - x0, bottom - top};
    SDL_RenderSetClipRect(_renderer, &rect);
}

} // namespace tn
