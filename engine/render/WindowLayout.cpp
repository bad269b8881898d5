/*
 * Places the drawing area by comparing aspects, then maps window points into it; a size or aspect
 * of zero or less gives an empty rectangle.
 */
#include "render/WindowLayout.h"

namespace tn {

Rect WindowLayout::Fit(int drawableWidth, int drawableHeight, float aspect) {
    if (drawableWidth <= 0 || drawableHeight <= 0 || aspect <= 0) return Rect(0, 0, 0, 0);
    float w = static_cast<float>(drawableWidth), h = static_cast<float>(drawableHeight);
    float fitW = w, fitH = h;
    if (w / h > aspect)
        fitW = std::round(h * aspect);   // too wide: bars left and right
    else
        fitH = std::round(w / aspect);   // too tall: bars top and bottom
    float x = std::floor((w - fitW) / 2), y = std::floor((h - fitH) / 2);
    return Rect(x, y, fitW, fitH);
}

Rect WindowLayout::Cover(int drawableWidth, int drawableHeight, float minAspect) {
    if (drawableWidth <= 0 || drawableHeight <= 0 || minAspect <= 0) return Rect(0, 0, 0, 0);
    float w = static_cast<float>(drawableWidth), h = static_cast<float>(drawableHeight);
    if (w >= std::round(h * minAspect)) return Rect(0, 0, w, h);
    float coverW = std::round(h * minAspect);
    // A 500 x 1000 drawable at 0.5625 gets a width of 563 (562.5 rounded), and x = floor(-31.5) =
    // -32.
    return Rect(std::floor((w - coverW) / 2), 0, coverW, h);
}

Vector2 WindowLayout::WindowToScreen(Vector2 windowPoint, Vector2 windowSize, Vector2 drawableSize, Rect viewport) {
    float sx = windowSize.x > 0 ? drawableSize.x / windowSize.x : 1.0f;
    float sy = windowSize.y > 0 ? drawableSize.y / windowSize.y : 1.0f;
    // Scale to drawable pixels before subtracting the viewport's origin, which is in those pixels;
    // points outside the area are not clamped.
    float px = windowPoint.x * sx - viewport.x;
    float py = windowPoint.y * sy - viewport.y;
    return {px, viewport.height - py};
}

} // namespace tn
