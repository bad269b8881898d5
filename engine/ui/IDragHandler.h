#pragma once
// Pointer handler: the pointer moves while a drag is on. The event system finds it by walking up from
// the object under the press to the first enabled component that implements it.
#include "ui/PointerEventData.h"

namespace tn {

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
    // Offered on the press, before any drag: stop inertia, or clear useDragThreshold to drag at once.
    virtual void OnDragCandidate(PointerEventData& /*eventData*/) {}
};

} // namespace tn
