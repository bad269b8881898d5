#pragma once
// The 2D drawing surface every visible thing goes through: textured quads and triangle lists in
// screen pixels (y up, origin bottom-left), clip rectangles, and textures made from RGBA pixels.
// Backed by an SDL renderer on a window or on an offscreen surface; the null backend draws nothing.
// No SDL type appears here.
#include "core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tn {

struct Texture;  // owned by the active backend; freed when the last TextureRef goes
using TextureRef = std::shared_ptr<Texture>;

struct Vertex2D {
    Vector2 position;  // screen pixels, y up
    Color color;
    Vector2 uv;        // 0..1, v = 0 at the top of the image
};

enum class BlendMode { Alpha = 0, Additive = 1 };

class Graphics {
public:
    // False for the null backend (pure logic runs): drawing calls do nothing.
    static bool IsAvailable();
    static int width();
    static int height();

    // Straight (non-premultiplied) RGBA8, rows top to bottom.
    // A texture belongs to the backend open when it was made: after Display reopens it is not drawn
    // and must be made again (Sprite::TextureForSize does that by itself).
    static TextureRef CreateTexture(const uint32_t* rgba, int w, int h);
    static int TextureWidth(const TextureRef& t);
    static int TextureHeight(const TextureRef& t);

    // corners: bottom-left, top-left, top-right, bottom-right in screen pixels.
    static void DrawTexture(const TextureRef& tex, const Vector2 corners[4], Rect uv, Color tint,
                            BlendMode blend = BlendMode::Alpha);
    // Triangle list; tex may be null for plain colour.
    static void DrawGeometry(const TextureRef& tex, const Vertex2D* vertices, int vertexCount, const int* indices,
                             int indexCount, BlendMode blend = BlendMode::Alpha);
    static void FillRect(Rect r, Color c);

    // Nested clipping (scroll views, masks); rectangles in screen pixels, intersected with the outer one.
    static void PushClipRect(Rect r);
    static void PopClipRect();
};

} // namespace tn
