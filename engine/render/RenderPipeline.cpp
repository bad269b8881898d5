#include "render/RenderPipeline.h"

#include "core/Log.h"
#include "render/Camera.h"
#include "render/Graphics.h"
#include "render/ImageFile.h"
#include "render/RenderDevice.h"
#include "render/WorldRenderer.h"
#include "render/detail/DrawList.h"
#include "render/detail/SdlSurfaces.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

namespace tn {

namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

// Everything but the present, so a window screenshot can redraw the frame and read it back first.
void DrawFrameContents() {
    RenderDevice::ResetClip();
    // A first camera that fills the whole area with an opaque colour is the clear itself: each
    // full-screen fill costs about a millisecond in software at 1080 x 1920.
    const Camera* clearing = WorldRenderer::FullScreenClearCamera();
    Color c = clearing ? clearing->backgroundColor : RenderPipeline::clearColor;
    DrawStep clear;
    clear.type = DrawStep::Type::Clear;
    if (RenderDevice::coversTarget()) {
        clear.color = SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), 255};
        DrawList::Add(clear);
    } else {
        // Letterbox bars stay black; the drawing area takes the clear colour.
        clear.color = SDL_Color{0, 0, 0, 255};
        DrawList::Add(clear);
        Graphics::FillRect(Rect(0, 0, static_cast<float>(RenderDevice::width()), static_cast<float>(RenderDevice::height())),
                           Color(c.r, c.g, c.b, 1));
    }
    WorldRenderer::DrawCameras(clearing);
    RenderDevice::ResetClip();
    if (RenderPipeline::drawOverlay) RenderPipeline::drawOverlay();
    RenderDevice::ResetClip();
}

bool ReadBack(std::vector<uint32_t>& rgba, int& w, int& h) {
    SDL_Renderer* ren = RenderDevice::renderer();
    w = RenderDevice::width();
    h = RenderDevice::height();
    if (!ren || w <= 0 || h <= 0) return false;
    if (RenderDevice::kind() == RenderBackendKind::Offscreen) {
        SDL_RenderFlush(ren);
        return SdlSurfaces::ToRgba(RenderDevice::surface(), rgba);
    }
    // The window's back buffer is undefined after a present: draw the frame again, read it, no present.
    DrawFrameContents();
    // A narrow window cuts the sides of the drawing area: read what the window shows.
    SDL_Rect vp{};
    SDL_RenderGetViewport(ren, &vp);
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(ren, &outW, &outH) != 0) outW = vp.x + w, outH = vp.y + h;
    const int x0 = std::max(0, -vp.x), y0 = std::max(0, -vp.y);
    const int x1 = std::min(w, outW - vp.x), y1 = std::min(h, outH - vp.y);
    if (x1 <= x0 || y1 <= y0) return false;
    const SDL_Rect seen{vp.x + x0, vp.y + y0, x1 - x0, y1 - y0};  // in the window's pixels
    w = seen.w;
    h = seen.h;
    rgba.resize(static_cast<size_t>(w) * h);
    if (SDL_RenderReadPixels(ren, &seen, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) {
        Log::Error("cannot read the frame back: {}", SDL_GetError());
        return false;
    }
    return true;
}

} // namespace

void RenderPipeline::RenderFrame() {
    if (!RenderDevice::HasRenderer()) return;
    // Offscreen frames keep their pixels from one frame to the next: only what changed is drawn.
    const bool keep = RenderDevice::kind() == RenderBackendKind::Offscreen && partialRedraw;
    if (keep) DrawList::Begin();
    DrawFrameContents();
    if (keep) DrawList::End();
    if (RenderDevice::kind() == RenderBackendKind::Window)
        SDL_RenderPresent(RenderDevice::renderer());
    else
        SDL_RenderFlush(RenderDevice::renderer());
}

bool RenderPipeline::ReadPixels(std::vector<uint32_t>& rgba, int& width, int& height) {
    if (!RenderDevice::HasRenderer()) return false;
    return ReadBack(rgba, width, height);
}

bool RenderPipeline::SaveScreenshot(const std::string& path) {
    std::vector<uint32_t> rgba;
    int w = 0, h = 0;
    if (!RenderDevice::HasRenderer()) {
        Log::Warning("no frame to save to '{}': nothing is drawn with this backend", path);
        return false;
    }
    if (!ReadBack(rgba, w, h)) return false;
    return ImageFile::SavePng(path, rgba.data(), w, h);
}

} // namespace tn
