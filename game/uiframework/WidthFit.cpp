/*
 * Shrinks a row about its pivot to fit the parent's width and restores full size when the parent
 * widens again.
 */
#include "uiframework/WidthFit.h"

#include "core/GameObject.h"
#include "core/RectTransform.h"

#include <algorithm>
#include <cmath>

using namespace tn;

void WidthFit::Fit() {
    auto* parent = dynamic_cast<RectTransform*>(transform()->parent());
    if (!parent || width <= 0) return;
    const float room = parent->rect().width;
    if (room <= 0) return;
    // Never enlarges: width 1080 in a parent of 810 gives 0.75, in one of 1200 gives 1.
    const float s = std::min(1.0f, room / width);
    if (std::abs(transform()->localScale().x - s) > 1e-4f) transform()->SetLocalScale({s, s, 1});
}
