#pragma once
// The top bar's template (1080 x 1920 canvas units). In the lobby: the lives pill on the left (the
// heart with the number of lives inside it, the countdown, "full" or the unlimited time beside it;
// the whole pill opens the life refill) and the coins pill on the right (the coin, the amount and a
// green "+" that opens the shop), along the top edge; the manager's coin and life flights land on
// the bar. In the level scene only the compact lives pill, in the free middle of the heads-up bar:
// the heads-up has its own coin counter, and the level's flights land on the level clear screen.
// Every button and label is named as its field.
namespace tn {
class Transform;
}
class TopBarUI;
class UIManagerBase;

class TopBarTemplate {
public:
    static constexpr const char* SPRITES = "Sprites/TopBar/";

    // The lobby's bar along the top edge of `parent` (stretched over the screen). Points the
    // manager's coin and life flights at the bar.
    static TopBarUI* BuildLobby(tn::Transform* parent, UIManagerBase* manager);
    // The lives pill only, centred at `position` (from the upper left corner of `bar`).
    static TopBarUI* BuildLevel(tn::Transform* bar, float x, float y);
};
