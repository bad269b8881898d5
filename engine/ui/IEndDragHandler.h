#pragma once
// Pointer handler: the dragging press ends. The event system finds it by walking up from the object under the pointer
// to the first enabled component that implements it.
#include "ui/PointerEventData.h"

namespace tn {

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

} // namespace tn
