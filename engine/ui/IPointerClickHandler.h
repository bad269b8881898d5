#pragma once
// Pointer handler: press and release over the same object, without a drag in between. The event system finds it by walking up from the object under the pointer
// to the first enabled component that implements it.
#include "ui/PointerEventData.h"

namespace tn {

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

} // namespace tn
