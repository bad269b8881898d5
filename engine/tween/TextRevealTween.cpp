#include "tween/TextRevealTween.h"

#include <algorithm>
#include <cmath>

namespace tn {

TextRevealTween::TextRevealTween(ITextRevealTarget* text, float duration) : PropertyTween(duration), _text(text) {
    _ease = Ease::Linear;
}

void TextRevealTween::Begin() {
    _count = _text ? std::max(0, _text->GetCharacterCount()) : 0;
}

void TextRevealTween::Apply(int64_t, float eased) {
    if (!_text) return;
    if (eased >= 1.0f) {
        _text->SetVisibleCharacters(_count);
        return;
    }
    // The small bias keeps 2.9999 from showing as 2 at an exact character boundary.
    const int shown = static_cast<int>(std::floor(static_cast<double>(_count) * eased + 1e-4));
    _text->SetVisibleCharacters(std::clamp(shown, 0, _count));
}

} // namespace tn
