#pragma once
// The lobby's settings page (1080 x 1920 canvas units): a cream panel with its title ribbon and
// three trays: sound (the music and effects switches), the two links (rate the game, the maker's
// other games) and the cloud (save, load), with the version at the bottom. Every button and
// label is named as its field. Also the one sliding switch the pause popup shares.
#include "core/Math.h"

#include <string>

namespace tn {
class Transform;
}
class OnOffUI;
class SettingUI;

class SettingTemplate {
public:
    static constexpr const char* SPRITES = "Sprites/Setting/";
    static constexpr tn::Vector2 kSwitchTrack{240, 100};
    static constexpr float kSwitchKnob = 96;  // inside the track, its round face clear of the rim

    // A switch named `name` centred at `position` in `parent`: the track, the knob at the track's
    // right edge, the two labels in the part of the track the knob leaves free, and the press.
    // Not yet initialised: its owner calls Init with the setting it shows.
    static OnOffUI* BuildOnOff(tn::Transform* parent, const std::string& name, tn::Vector2 position,
                               const std::string& onKey, const std::string& offKey);
    // Builds the page's panel under `page` (stretched over it); it sets itself up when it first runs.
    static SettingUI* Build(tn::Transform* page);
};
