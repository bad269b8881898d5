#pragma once
// Builds one sub-stage from its plan: picks a layout that fits the wanted size, deals kinds
// in triples, places chained pairs, locked tiles with their keys and coin tiles, then plays it
// with the bot over many load-time shuffles and tries again (relaxing the plan step by step)
// until the clear rate is high enough.
#include "LayoutCell.h"
#include "Prng.h"
#include "StageTile.h"
#include "SubStagePlan.h"

#include <string>
#include <vector>

class StageBuilder {
public:
    struct Outcome {
        std::vector<StageTile> tiles;
        std::string picture;
        double winRate = 0;
        int attempts = 0;
        bool ok = false;
        SubStagePlan used;             // the plan after relaxing
        std::vector<int> lessonTiles;  // tiles the lesson overlay points at, in lesson order
    };

    static Outcome Build(const SubStagePlan& plan, uint64_t seed, int games, double minWinRate);

    // Layout of about plan.tiles cells (a multiple of three, never more), mirror-symmetric.
    static std::vector<LayoutCell> ChooseLayout(const SubStagePlan& plan, Prng& rng, std::string& picture);

    // Kinds, chained pairs, locks, coins and lesson tiles on a layout; false when the
    // result could not be made clearable (ignoring the tray).
    static bool Decorate(const std::vector<LayoutCell>& cells, const SubStagePlan& plan, Prng& rng,
                         std::vector<StageTile>& tiles, std::vector<int>& lessonTiles);

    static SubStagePlan Relaxed(const SubStagePlan& plan, int step);

private:
    static bool TrimTo(std::vector<LayoutCell>& cells, int count, Prng& rng);
    static void DealKinds(std::vector<StageTile>& tiles, const SubStagePlan& plan, Prng& rng);
    // Returns the number of pairs placed.
    static int PlaceChains(std::vector<StageTile>& tiles, int pairs, bool lesson, Prng& rng,
                           std::vector<int>& lessonTiles);
    static bool PlaceLocks(std::vector<StageTile>& tiles, int count, bool lesson, Prng& rng,
                           std::vector<int>& lessonTiles);
    static void PickBasicLesson(std::vector<StageTile>& tiles, std::vector<int>& lessonTiles);
    static void GiveSameKind(std::vector<StageTile>& tiles, const std::vector<int>& group);
    static int FindTile(const std::vector<StageTile>& tiles, int layer, float x, float y);
};
