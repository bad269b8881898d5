/*
 * Marks the canvas trees dirty when a mask is created or destroyed.
 */
#include "ui/RectMask.h"

#include "ui/Canvas.h"

namespace tn {

RectMask::RectMask() {
    SetNeedsUpdate(false);
    Canvas::MarkTreesDirty();
}
RectMask::~RectMask() { Canvas::MarkTreesDirty(); }

} // namespace tn
