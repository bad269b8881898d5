#pragma once
// The bot's choice of the next tile: complete triples, build pairs, keep the tray from filling.
// Works on a plain picture of the board so it can be tested without a scene.
#include <map>
#include <set>
#include <string>
#include <vector>

struct AutoplayCandidate {
    int kind = 0;           // what matches: the tile kind, or a separate number for coin tiles
    int partnerKind = -1;   // a chained partner that comes along, or -1
    int covers = 0;         // tiles this one lies on (taking it may free them)
};

class AutoplayPolicy {
public:
    static constexpr int kTraySlots = 7;

    // Index of the candidate to take, or -1 when there is none. `tray` counts the tray's tiles by
    // kind, tiles already popping left out.
    static int Choose(const std::vector<AutoplayCandidate>& candidates, const std::map<int, int>& tray);

    static constexpr int kCoinRefillPrice = 400;

    // The life shop's button to press, given the buttons that take presses now: the free first
    // refill, coins when there are enough, a rewarded ad, the stand-in refill; "" when none fits,
    // so the lives clock has to run.
    static std::string RefillButton(const std::set<std::string>& pressable, int coins);

    // Tiles left in the tray that cannot pop, after adding `added` kinds.
    static int UnmatchedAfter(const std::map<int, int>& tray, const std::vector<int>& added);
};
