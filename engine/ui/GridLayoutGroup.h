#pragma once
// Children in a grid of equal cells, filled row by row from the top-left. The column count comes
// from the constraint: as many as fit (Flexible), a fixed count of columns, or of rows.
#include "core/Math.h"
#include "ui/LayoutGroup.h"

namespace tn {

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    // Columns and rows the current children take.
    int ColumnCount(int childCount) const;

protected:
    void Arrange(const std::vector<RectTransform*>& children) override;
    uint64_t SettingsHash() const override;
};

} // namespace tn
