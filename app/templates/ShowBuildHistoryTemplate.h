#pragma once
// The build history overlay of the lobby ("ShowBuildHistory"): no panel, so the room rebuilt behind
// it stays in view; a wood ribbon with the room's name across the top, a line under it, and the
// round exit button. A clear full-screen layer takes the touches while it is open.
#include "meta/ShowBuildHistoryPopup.h"

namespace tn {
class Transform;
} // namespace tn

class ShowBuildHistoryTemplate {
public:
    static ShowBuildHistoryPopup* Build(tn::Transform* parent);
};
