#pragma once
// Children in one row or one column, in sibling order, `spacing` apart. Along the flow a child keeps
// its own size unless childControl* says the group shares the length out evenly; across the flow it
// keeps its size unless the group stretches it to the full width (or height).
#include "ui/LayoutGroup.h"

namespace tn {

class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool reverseArrangement = false;

protected:
    explicit LinearLayoutGroup(int axis) : _axis(axis) {}
    void Arrange(const std::vector<RectTransform*>& children) override;
    uint64_t SettingsHash() const override;

private:
    int _axis;  // 0 row, 1 column
};

} // namespace tn
