#include "autoplay/AutoplayPolicy.h"

#include <algorithm>

namespace {

int Score(const AutoplayCandidate& c, const std::map<int, int>& tray, const std::map<int, int>& frontByKind) {
    std::vector<int> added{c.kind};
    if (c.partnerKind >= 0) added.push_back(c.partnerKind);
    int unmatched = AutoplayPolicy::UnmatchedAfter(tray, added);
    if (unmatched >= AutoplayPolicy::kTraySlots) return -1000000;  // this would lose the level

    int score = 0;
    std::map<int, int> after = tray;
    for (int k : added) ++after[k];
    for (int k : added) {
        int inTray = tray.count(k) ? tray.at(k) : 0;
        if ((inTray + 1) % 3 == 0) score += 120;        // completes a triple
        else if (inTray % 3 == 1) score += 45;          // makes a pair
        // More of this kind in reach means the triple can be finished soon.
        int reachable = frontByKind.count(k) ? frontByKind.at(k) - 1 : 0;
        score += 12 * std::min(reachable, 2);
    }
    // Keep the tray roomy: every tile that cannot pop costs, more so as it fills.
    score -= unmatched * unmatched * 4;
    score += 3 * c.covers;
    return score;
}

} // namespace

int AutoplayPolicy::UnmatchedAfter(const std::map<int, int>& tray, const std::vector<int>& added) {
    std::map<int, int> after = tray;
    for (int k : added) ++after[k];
    int unmatched = 0;
    for (auto& [kind, n] : after) unmatched += n % 3;
    return unmatched;
}

int AutoplayPolicy::Choose(const std::vector<AutoplayCandidate>& candidates, const std::map<int, int>& tray) {
    std::map<int, int> frontByKind;
    for (const auto& c : candidates) ++frontByKind[c.kind];
    int best = -1, bestScore = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        int s = Score(candidates[i], tray, frontByKind);
        if (best < 0 || s > bestScore) {
            best = static_cast<int>(i);
            bestScore = s;
        }
    }
    return best;
}

std::string AutoplayPolicy::RefillButton(const std::set<std::string>& pressable, int coins) {
    if (pressable.count("freeFillLifeBtn")) return "freeFillLifeBtn";
    if (coins >= kCoinRefillPrice && pressable.count("fillLifeBtn")) return "fillLifeBtn";
    if (pressable.count("fillLife_AdsBtn")) return "fillLife_AdsBtn";
    return "";
}
