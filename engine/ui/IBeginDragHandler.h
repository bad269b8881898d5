#pragma once
// Pointer handler: the pointer moved past the drag threshold while pressed. The event system finds it by walking up from the object under the pointer
// to the first enabled component that implements it.
#include "ui/PointerEventData.h"

namespace tn {

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

} // namespace tn
