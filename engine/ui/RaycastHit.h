#pragma once
// One pointer target under a screen point.
#include "core/GameObject.h"

namespace tn {

class Canvas;
class Graphic;

struct RaycastHit {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
};

} // namespace tn
