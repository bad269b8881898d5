#pragma once
// Pointer handler: a press begins on the object or below it. The event system finds it by walking up from the object under the pointer
// to the first enabled component that implements it.
#include "ui/PointerEventData.h"

namespace tn {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

} // namespace tn
