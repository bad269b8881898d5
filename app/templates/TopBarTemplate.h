#pragma once
// The top bar's template (1080 x 1920 canvas units). Every counter sits on the one pill (wood rim,
// cream body) on the bar's one centre line. In the lobby: the lives pill on the left (the heart with
// the number of lives inside it, the countdown, "full" or the unlimited time beside it; the whole
// pill opens the life refill) and the coins pill on the right (the coin, the amount and a green "+"
// that opens the shop), along the top edge; the manager's coin and life flights land on the bar. In
// the level scene only the lives pill, beside the heads-up's own coin counter (built with
// BuildCounter), and the level's flights land on the level clear screen, whose counters are built
// with BuildCounter too. Every button and label is named as its field.
#include "core/Math.h"

#include <string>

namespace tn {
class GameObject;
class Image;
class Text;
class Transform;
} // namespace tn
class TopBarUI;
class UIManagerBase;

class TopBarTemplate {
public:
    static constexpr const char* SPRITES = "Sprites/TopBar/";

    // A counter on the one pill: its icon over the pill's left end and its number beside it.
    struct Counter {
        tn::GameObject* pill = nullptr;
        tn::Transform* icon = nullptr;  // where flights of its kind land
        tn::Text* text = nullptr;
    };

    // The lobby's bar along the top edge of `parent` (stretched over the screen). Points the
    // manager's coin and life flights at the bar.
    static TopBarUI* BuildLobby(tn::Transform* parent, UIManagerBase* manager);
    // The level's lives pill, its centre `position` from the `anchor` point of `bar`.
    static TopBarUI* BuildLevel(tn::Transform* bar, tn::Vector2 anchor, tn::Vector2 position);
    // The level's lives pill's size, for the heads-up's layout.
    static tn::Vector2 LevelLivesSize();

    // The one pill on `go`: stretched along its length, the round ends kept.
    static tn::Image* Pill(tn::GameObject* go, bool touches = false);
    // A counter pill `name` of `size`, its centre `position` from the `anchor` point of `parent`:
    // `icon` (Theme::CoinSprite, Theme::HeartSprite) named `iconName` over the left end, the number
    // "0" named `textName` in the rest, less `rightInset` kept free at the right end (a "+" button).
    static Counter BuildCounter(const std::string& name, tn::Transform* parent, tn::Vector2 anchor, tn::Vector2 position,
                                tn::Vector2 size, const std::string& icon, const std::string& iconName,
                                const std::string& textName, float rightInset = 0);
};
