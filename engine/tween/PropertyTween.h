#pragma once
// A tween of one value over time: the time bookkeeping shared by value, punch, shake and text tweens.
// Subclasses read their start values in Begin and set the value for an eased progress in Apply.
#include "tween/Tween.h"

namespace tn {

class PropertyTween : public Tween {
protected:
    explicit PropertyTween(float duration) : Tween(duration) {}

    // Play starts (after the delay): read the start value. Called once; Restart keeps it.
    virtual void Begin() = 0;
    // loop: 0-based loop index; eased: the ease applied to the loop's progress (yoyo already folded in).
    virtual void Apply(int64_t loop, float eased) = 0;

private:
    void Render(double total, bool fire) final;
};

} // namespace tn
