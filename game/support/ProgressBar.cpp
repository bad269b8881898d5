#include "support/ProgressBar.h"

#include <fmt/format.h>

void ProgressBar::Set(int amount, int max) {
    if (progressText) progressText->SetText(fmt::format("{0}/{1}", amount, max));
    // An empty bar has nothing to fill.
    if (fillImage) fillImage->SetFillAmount(max > 0 ? static_cast<float>(amount) / static_cast<float>(max) : 0.0f);
}
