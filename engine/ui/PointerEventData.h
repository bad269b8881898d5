#pragma once
// What a pointer handler is told: where the pointer is, how far it moved this frame, where the press
// began and which objects took the press and the drag.
#include "core/Math.h"
#include "core/Ref.h"

namespace tn {

class GameObject;

struct PointerEventData {
    Vector2 position;        // screen pixels, y up
    Vector2 delta;           // since the last frame
    Vector2 pressPosition;
    Ref<GameObject> pointerCurrentRaycast;  // topmost target under the pointer
    Ref<GameObject> rawPointerPress;        // target hit by the press
    Ref<GameObject> pointerPress;           // object that took the press (or will take the click)
    Ref<GameObject> pointerDrag;            // object that takes the drag, if any
    bool dragging = false;
    bool eligibleForClick = false;
    // A drag handler may clear this when it is offered the press (sliders follow the pointer at once).
    bool useDragThreshold = true;
    int button = 0;
};

} // namespace tn
