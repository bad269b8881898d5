#pragma once
// Where the portrait drawing area sits inside a window of any shape, and how window points map onto
// it. Pure arithmetic, so the event mapping is testable without a display.
#include "core/Math.h"

namespace tn {

class WindowLayout {
public:
    // The largest rectangle of the given aspect (width / height) centred in the drawable area, in
    // drawable pixels with y down (SDL's viewport convention), integer-aligned.
    static Rect Fit(int drawableWidth, int drawableHeight, float aspect);

    // The drawing area that covers the whole drawable area, with no bars: a window at least as wide
    // as `minAspect` (width / height) is drawn on whole, so the canvas (scaled by height) and the
    // cameras see more to the sides; a narrower one keeps the full height and cuts the sides of an
    // area of `minAspect`, centred (its x is then negative). Drawable pixels, y down, integer-aligned.
    static Rect Cover(int drawableWidth, int drawableHeight, float minAspect);

    // A point in window coordinates (y down, possibly in points on high-DPI screens) to screen pixels
    // of the drawing area (y up, origin at its bottom-left).
    static Vector2 WindowToScreen(Vector2 windowPoint, Vector2 windowSize, Vector2 drawableSize, Rect viewport);
};

} // namespace tn
