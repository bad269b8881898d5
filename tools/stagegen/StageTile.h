#pragma once
// One tile of a sub-stage as the generator and the play model see it. References to other
// tiles (chained partner, related tiles) are indices into the sub-stage's tile list; the
// stage file stores them as keys (file layer and position).
#include <vector>

struct StageTile {
    static constexpr int CHAR_NONE = 1;
    static constexpr int CHAR_CHAINED = 2;
    static constexpr int CHAR_LOCKED = 4;
    static constexpr int SPECIAL_NONE = 0;
    static constexpr int SPECIAL_COIN = 1;

    float x = 0, y = 0;
    int layer = 0;
    bool typeLocked = false;  // keeps its kind through the load-time shuffle
    int eChar = CHAR_NONE;
    int eType = 0;            // 0 only for special tiles
    int special = SPECIAL_NONE;
    int pair = -1;            // chained partner
    std::vector<int> related; // tiles this one unlocks when taken
    float colorR = 0, colorG = 0, colorB = 0, colorA = 0;

    bool IsCoin() const { return special == SPECIAL_COIN; }
};
