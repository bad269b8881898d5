#pragma once
// Something with a colour that tweens can change (Image, Text, SpriteRenderer).
#include "core/Math.h"

namespace tn {

class IColorTarget {
public:
    virtual Color GetTweenColor() const = 0;
    virtual void SetTweenColor(Color color) = 0;

protected:
    ~IColorTarget() = default;
};

} // namespace tn
