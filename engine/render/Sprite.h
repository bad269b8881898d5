#pragma once
// An image from assets/ (SVG or PNG), by resource path without extension ("Sprites/Tiles/Tile_01").
// SVGs are rasterised at the pixel size they are drawn at and cached per size; PNGs keep their pixels
// and are scaled when drawn.
#include "core/Math.h"
#include "render/Graphics.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tn {

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;  // nine-slice insets in native pixels
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class Sprite {
public:
    // Cached by path; null (and one log line) when the file is missing or does not decode.
    static std::shared_ptr<Sprite> Load(const std::string& resourcePath);
    // Wraps pixels made in code (RGBA8 straight alpha, rows top to bottom).
    static std::shared_ptr<Sprite> FromPixels(const std::string& name, const uint32_t* rgba, int w, int h);
    static void ClearCache();

    const std::string& name() const { return _name; }
    // Native size in pixels (an SVG's view box size).
    Vector2 size() const { return _size; }
    float pixelsPerUnit = 100.0f;
    SpriteBorder border;

    // A texture for drawing at w x h pixels: SVGs rasterised at that size (cached, sizes rounded up to
    // a small step so animated scales do not rasterise every frame), PNGs their one texture.
    TextureRef TextureForSize(int w, int h) const;
    // The image's pixels at a given size (for effects that need them, e.g. dissolve masks).
    bool PixelsForSize(int w, int h, std::vector<uint32_t>& out) const;
    // Unique per loaded image (never reused), for caches of effects derived from it.
    uint64_t cacheId() const;

    struct Impl;
    Sprite(std::string name, Vector2 size, std::shared_ptr<Impl> impl);

private:
    std::string _name;
    Vector2 _size;
    std::shared_ptr<Impl> _impl;
};

using SpriteRef = std::shared_ptr<Sprite>;

} // namespace tn
