/*
 * Lays children along one axis, with the same code for rows and columns. Arrange maps width and
 * height to a main and a cross length, measures each child in those terms, then walks the main
 * axis placing them and maps back when calling Place. Sizes are collected first because alignment
 * needs their total. Settings that affect the result must also go into SettingsHash.
 */
#include "ui/LinearLayoutGroup.h"

#include "core/RectTransform.h"

#include <algorithm>

namespace tn {

uint64_t LinearLayoutGroup::SettingsHash() const {
    uint64_t h = Mix(0x51ULL, spacing);
    // Each flag and the axis has its own bit, so no two combinations give the same number.
    h = Mix(h, static_cast<uint64_t>(childControlWidth) | static_cast<uint64_t>(childControlHeight) << 1 |
                   static_cast<uint64_t>(reverseArrangement) << 2 | static_cast<uint64_t>(_axis) << 3);
    return h;
}

void LinearLayoutGroup::Arrange(const std::vector<RectTransform*>& input) {
    std::vector<RectTransform*> children = input;
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    Rect r = rectTransform()->rect();
    const bool row = _axis == 0;
    const float innerW = r.width - padding.left - padding.right;
    const float innerH = r.height - padding.top - padding.bottom;
    const float mainAvail = row ? innerW : innerH;
    const float crossAvail = row ? innerH : innerW;
    const bool controlMain = row ? childControlWidth : childControlHeight;
    const bool controlCross = row ? childControlHeight : childControlWidth;
    const size_t n = children.size();

    std::vector<Vector2> sizes;  // (main, cross)
    float total = 0;
    // The gaps come off before sharing: 3 children in 320 with spacing 10 get (320 - 20) / 3 = 100
    // each. Gaps wider than the space make this negative, hence the clamp to 0 below.
    float share = n > 0 ? (mainAvail - spacing * static_cast<float>(n - 1)) / static_cast<float>(n) : 0;
    for (RectTransform* c : children) {
        Vector2 s = c->rect().size();
        float main = controlMain ? std::max(0.0f, share) : (row ? s.x : s.y);
        float cross = controlCross ? std::max(0.0f, crossAvail) : (row ? s.y : s.x);
        sizes.push_back({main, cross});
        total += main;
    }
    if (n > 1) total += spacing * static_cast<float>(n - 1);

    float mainAlign = row ? AlignmentX(childAlignment) : AlignmentYDown(childAlignment);
    float crossAlign = row ? AlignmentYDown(childAlignment) : AlignmentX(childAlignment);
    // Children longer than the space make this negative under centre alignment, so they overflow
    // both ends equally. A group that resizes itself starts at the padding instead.
    float mainStart = resizeToContents ? 0 : (mainAvail - total) * mainAlign;
    float pos = mainStart;
    for (size_t i = 0; i < n; ++i) {
        float main = sizes[i].x, cross = sizes[i].y;
        float crossPos = (crossAvail - cross) * crossAlign;
        if (row) Place(children[i], padding.left + pos, padding.top + crossPos, main, cross);
        else Place(children[i], padding.left + crossPos, padding.top + pos, cross, main);
        pos += main + spacing;
    }
    // When the group controls the main size and the share is positive, the total already equals
    // the space available, so its size stays as it was.
    if (resizeToContents) ResizeSelf(_axis, total + (row ? padding.left + padding.right : padding.top + padding.bottom));
}

} // namespace tn
