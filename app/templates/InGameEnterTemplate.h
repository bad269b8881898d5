#pragma once
// The level entry laid out on the lobby's home page (1080 x 1920 canvas units): the play button
// with the level sign at the bottom centre, the build button with the room's name and progress
// above it on the right, the offers in a column on the left, the piggy bank and the coin ad with
// its bubble on the right. Every button and label is named as its field.
namespace tn {
class Transform;
}
class InGameEnterUI;

class InGameEnterTemplate {
public:
    static constexpr const char* SPRITES = "Sprites/LobbyEntry/";

    // Builds the widget under `page` (stretched over it) and returns it, not yet initialised:
    // the lobby's set-up runs Init() once the popups exist.
    static InGameEnterUI* Build(tn::Transform* page);
};
