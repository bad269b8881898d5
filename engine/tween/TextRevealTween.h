#pragma once
// Types a text out: its visible characters go from 0 to its character count (read when play starts).
// A character shows once its share of the time has fully passed, so the last one shows at the end.
#include "tween/ITextRevealTarget.h"
#include "tween/PropertyTween.h"

namespace tn {

class TextRevealTween final : public PropertyTween {
public:
    TextRevealTween(ITextRevealTarget* text, float duration);

private:
    void Begin() override;
    void Apply(int64_t loop, float eased) override;

    ITextRevealTarget* _text;
    int _count = 0;
};

} // namespace tn
