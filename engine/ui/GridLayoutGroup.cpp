/*
 * Works out a column count, then gives each child the cell its index falls in. Arrange measures
 * the block of used cells, aligns it as a whole inside the padding and hands each cell to Place. A
 * new setting must also be mixed into SettingsHash, or changing it will not cause a new layout.
 */
#include "ui/GridLayoutGroup.h"

#include "core/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace tn {

uint64_t GridLayoutGroup::SettingsHash() const {
    uint64_t h = Mix(0x6DULL, cellSize.x);
    h = Mix(h, cellSize.y);
    h = Mix(h, spacing.x);
    h = Mix(h, spacing.y);
    h = Mix(h, static_cast<uint64_t>(constraint));
    return Mix(h, static_cast<uint64_t>(constraintCount));
}

int GridLayoutGroup::ColumnCount(int n) const {
    if (n <= 0) return 1;
    int count = std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedColumnCount) return count;
    // Rounds up so that no child is left over: 7 children in 3 rows give (7 + 2) / 3 = 3 columns.
    if (constraint == GridConstraint::FixedRowCount) return std::max(1, (n + count - 1) / count);
    Rect r = rectTransform()->rect();
    float inner = r.width - padding.left - padding.right;
    // A row has one gap fewer than cells, so one gap is added before dividing: width 320, cells of
    // 100 and gaps of 10 give 330 / 110 = 3. The 1e-3 keeps an exact fit from rounding down.
    int fit = static_cast<int>(std::floor((inner + spacing.x + 1e-3f) / (cellSize.x + spacing.x)));
    return std::clamp(fit, 1, n);
}

void GridLayoutGroup::Arrange(const std::vector<RectTransform*>& children) {
    const int n = static_cast<int>(children.size());
    const int cols = ColumnCount(n);
    const int rows = n > 0 ? (n + cols - 1) / cols : 0;
    // Alignment counts occupied columns: a fixed 5 with 2 children is centred as 2.
    const int usedCols = std::min(cols, std::max(n, 1));
    Rect r = rectTransform()->rect();
    float innerW = r.width - padding.left - padding.right;
    float innerH = r.height - padding.top - padding.bottom;
    float blockW = usedCols * cellSize.x + std::max(0, usedCols - 1) * spacing.x;
    float blockH = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    float x0 = padding.left + (innerW - blockW) * AlignmentX(childAlignment);
    float y0 = padding.top + (resizeToContents ? 0 : (innerH - blockH) * AlignmentYDown(childAlignment));
    for (int i = 0; i < n; ++i) {
        int col = i % cols, row = i / cols;
        Place(children[static_cast<size_t>(i)], x0 + col * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y), cellSize.x,
              cellSize.y);
    }
    if (resizeToContents) ResizeSelf(1, blockH + padding.top + padding.bottom);
}

} // namespace tn
