#pragma once
// Children in one column, top to bottom (see LinearLayoutGroup).
#include "ui/LinearLayoutGroup.h"

namespace tn {

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

} // namespace tn
