#pragma once
// Clips the drawing and the pointer hits of everything below its object to its rectangle (a scroll
// view's viewport). Rotation is ignored: the clip is the rectangle's screen bounds.
#include "core/Component.h"

namespace tn {

class RectMask : public Component {
public:
    RectMask();
    ~RectMask() override;
};

} // namespace tn
