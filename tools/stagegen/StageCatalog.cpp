/*
 * Turns a stage number, or a daily set and day, into a StagePlan by arithmetic alone. Normal first
 * picks a base curve (up to stage 30, or a repeating 20-stage wave after it), then applies the
 * hard or breather change, then the caps, and finally copies the result into each sub-stage. The
 * order matters because the limits must see the already scaled values. Daily follows shorter
 * cyclic formulas. Neither keeps state, so the same arguments give the same plan.
 */
#include "StageCatalog.h"

#include "Prng.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace {

// Normal stage 11 and daily set 1, day 1 both end in the number 11; the stream constant keeps
// their seeds from being mixed out of identical inputs.
constexpr uint64_t NORMAL_STREAM = 1;
constexpr uint64_t DAILY_STREAM = 2;

int Round(double v) { return static_cast<int>(std::lround(v)); }

} // namespace

const char* StageCatalog::DayName(int day) {
    static const char* names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // The second modulo brings negative days into range: -1 gives -1, then 6, Saturday.
    return names[((day % 7) + 7) % 7];
}

StagePlan StageCatalog::Normal(int stage, uint64_t seed) {
    StagePlan plan;
    plan.folder = fmt::format("Normal/Stage{:04d}", stage);
    plan.label = std::to_string(stage);
    plan.seed = Prng::Mix(Prng::Mix(seed, NORMAL_STREAM), static_cast<uint64_t>(stage));
    plan.minLevelWinRate = stage <= 30 ? 0.97 : 0.93;

    // Saw-tooth: every fifth stage is harder, the one after it a breather.
    const bool hard = stage % 5 == 0;
    const bool breather = stage % 5 == 1 && stage > 1;
    double tiles;
    int kinds, minLayers, maxLayers, subs;
    if (stage <= 30) {
        tiles = 18 + (stage - 1) * 3.2;
        // Integer division makes kinds climb in steps: stage 1 gives 3, stage 27 gives 12. Stages
        // 28 to 30 can exceed 12 until the clamp below.
        kinds = 3 + (stage - 1) * 9 / 26;
        minLayers = stage == 2 || stage == 3 ? 1 : 2;
        maxLayers = std::min(5, 2 + (stage - 1) / 6);
        subs = stage < 10 ? 1 : stage < 25 ? 2 : 3;
    } else {
        const int wave = (stage - 31) % 20;
        tiles = 84 + wave * 1.7;
        kinds = 10 + (stage / 7) % 3;
        minLayers = 3;
        maxLayers = 4 + (stage / 3) % 2;
        subs = 2 + (stage % 3 == 0 ? 1 : 0);
    }
    if (hard) {
        tiles *= 1.15;
        kinds += 1;
        maxLayers += 1;
        // Stage 5 keeps its single sub-stage, while stage 35 goes from 2 to 3.
        if (stage >= 10) subs = std::max(subs, stage < 25 ? 2 : 3);
    }
    if (breather) {
        tiles *= 0.8;
        kinds -= 1;
    }
    // Needed at the top of the wave: stage 50 has 84 + 19 * 1.7 = 116.3, and 133.7 once made hard.
    tiles = std::min(tiles, 120.0);
    kinds = std::clamp(kinds, 3, 12);
    maxLayers = std::min(maxLayers, 6);

    const bool lesson = stage == 1 || stage == 4 || stage == 14;
    if (lesson) subs = 1;  // the lesson overlay runs on every sub-stage of its stage

    int chained = 0, locked = 0, coins = 0;
    if (stage >= 4) chained = stage == 4 ? 2 : std::min(4, 1 + (stage - 4) / 8 + (hard ? 1 : 0));
    if (stage >= 14) locked = stage == 14 ? 1 : std::min(4, 1 + (stage - 14) / 10 + (hard ? 1 : 0));
    if (stage >= 6) coins = stage >= 20 && stage % 4 == 0 ? 2 : 1;
    // Overrides the formula above, which would give hard stage 5 two pairs right after the lesson.
    if (stage > 4 && stage < 8) chained = 1;

    for (int s = 0; s < subs; ++s) {
        SubStagePlan p;
        // Sub-stages grow towards the full size: with three the shares are 0.8, 0.9 and 1.0. Stage
        // 10 has 53.82 tiles and two sub-stages, so 43 and 54. The single case is split off to
        // avoid dividing by zero.
        const double share = subs == 1 ? 1.0 : 0.8 + 0.2 * s / (subs - 1);
        p.tiles = Round(tiles * share);
        p.kinds = kinds;
        p.minLayers = minLayers;
        p.maxLayers = maxLayers;
        p.chainedPairs = chained;
        p.locked = locked;
        p.coinTriples = coins;
        p.basicLesson = stage == 1;
        p.chainedLesson = stage == 4;
        p.lockedLesson = stage == 14;
        plan.subStages.push_back(p);
    }
    return plan;
}

StagePlan StageCatalog::Daily(int set, int day, uint64_t seed) {
    StagePlan plan;
    plan.folder = fmt::format("DailyBonus/{}/{}", set, DayName(day));
    plan.label = fmt::format("D{} {}", set, DayName(day));
    plan.seed = Prng::Mix(Prng::Mix(seed, DAILY_STREAM), static_cast<uint64_t>(set * 10 + day));
    plan.minLevelWinRate = 0.97;
    // Timed: 65 s for the whole level, so at most about fifty taps.
    const int subs = (day + set) % 3 == 0 ? 2 : 1;
    for (int s = 0; s < subs; ++s) {
        SubStagePlan p;
        // A single sub-stage asks for 39 to 51 tiles. With two, the parity term gives one 24 and
        // the other 27, so the level again stays at 51.
        p.tiles = subs == 1 ? 39 + (day * 5 + set * 3) % 13 : 24 + ((day + set + s) % 2) * 3;
        p.kinds = 6 + (day + set) % 4 - (subs == 2 ? 1 : 0);
        p.minLayers = 2;
        p.maxLayers = 3 + (day % 2);
        p.chainedPairs = 1 + day % 2;
        p.locked = day >= 3 && s == 0 ? 1 : 0;
        p.coinTriples = 1 + (day == 0 || day == 6 ? 1 : 0);
        plan.subStages.push_back(p);
    }
    return plan;
}
