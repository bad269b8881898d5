#pragma once
// Something with a 0..1 amount that tweens can change (an image's fill amount, a scrollbar's value).
namespace tn {

class IFillTarget {
public:
    virtual float GetFill() const = 0;
    virtual void SetFill(float fill) = 0;

protected:
    ~IFillTarget() = default;
};

} // namespace tn
