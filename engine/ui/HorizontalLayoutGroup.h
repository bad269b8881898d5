#pragma once
// Children in one row, left to right (see LinearLayoutGroup).
#include "ui/LinearLayoutGroup.h"

namespace tn {

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

} // namespace tn
