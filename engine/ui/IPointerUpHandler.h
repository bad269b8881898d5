#pragma once
// Pointer handler: the press that began on the object ends (anywhere). The event system finds it by walking up from the object under the pointer
// to the first enabled component that implements it.
#include "ui/PointerEventData.h"

namespace tn {

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

} // namespace tn
