#pragma once
// Small pieces every template builder uses: a UI object placed by anchor, position and size, a
// picture, and the display-face label.
#include "core/Math.h"
#include "render/Sprite.h"
#include "ui/Text.h"

#include <string>

namespace tn {
class GameObject;
class Image;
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

    // A picture that takes no touches: nine-sliced by `border` when it has one, else kept to its
    // own proportions.
    static tn::Image* Picture(tn::GameObject* go, const std::string& sprite, tn::SpriteBorder border = {});
    // A tinted picture, nine-sliced by an even `border` when one is given; it takes touches only
    // when `raycast`. An empty `sprite` leaves the picture to be set later (or a plain hit area).
    static tn::Image* TintedPicture(tn::GameObject* go, const std::string& sprite, tn::Color tint = tn::Color::white(),
                                    float border = 0, bool raycast = false);
    // A bold display-face label that takes no touches.
    static tn::Text* Label(tn::GameObject* go, const std::string& text, float size, tn::Color color,
                           tn::Alignment align = tn::Alignment::MiddleCenter);
};
