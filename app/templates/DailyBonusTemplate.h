#pragma once
// The daily bonus page of the lobby (1080 x 1920 canvas units): the title ribbon and a line under
// it, the seven day cells on a cream board (Monday to Thursday above, Friday to Sunday below) and
// the big play button with its badge above the bottom bar. Objects are named as their fields
// ("DailyBonusUI", "playBtn", "playBtnText", "markObj", cells "DailyLevelInfoUI0".."6").
namespace tn {
class Transform;
}
class DailyBonusUI;

class DailyBonusTemplate {
public:
    static constexpr const char* SPRITES = "Sprites/DailyBonus/";

    // Builds the page's widget under `page` (stretched over it); it sets itself up when it starts.
    static DailyBonusUI* Build(tn::Transform* page);
};
