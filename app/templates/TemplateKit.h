#pragma once
// Small pieces every template builder uses: a UI object placed by anchor, position and size.
#include "core/Math.h"

#include <string>

namespace tn {
class GameObject;
class Transform;
} // namespace tn

class TemplateKit {
public:
    // A UI object under `parent`, its pivot at `position` from the anchor point, `size` canvas units.
    static tn::GameObject* Box(const std::string& name, tn::Transform* parent, tn::Vector2 anchor, tn::Vector2 position,
                               tn::Vector2 size);
    // The same, anchored at the parent's centre.
    static tn::GameObject* CenteredBox(const std::string& name, tn::Transform* parent, tn::Vector2 position,
                                       tn::Vector2 size) {
        return Box(name, parent, {0.5f, 0.5f}, position, size);
    }
};
