#pragma once
// Runs the catalogue: builds every planned stage, writes its sub-stage files 1.json .. k.json
// and prints one table row per stage.
#include "StageBuilder.h"
#include "StagePlan.h"

#include <cstdint>
#include <string>
#include <vector>

class StageGenerator {
public:
    struct Options {
        uint64_t seed = 20240611;
        std::string out = "assets/StageData";
        int firstStage = 1;
        int lastStage = 0;      // 0: the catalogue's default count
        bool daily = true;
        int games = 100;        // shuffles the bot plays per sub-stage
        bool pruneStale = true; // remove stage folders beyond the last stage
    };

    struct StageReport {
        StagePlan plan;
        std::vector<StageBuilder::Outcome> subs;
        double levelWinRate = 1;
        bool ok = true;
    };

    // Builds and writes; returns 0 when every stage met its clear rate, 1 otherwise.
    static int Run(const Options& options);

    static StageReport BuildStage(const StagePlan& plan, int games);

private:
    static bool WriteStage(const std::string& root, const StageReport& report);
    static void PrintHeader();
    static void PrintRow(const StageReport& report);
    static void PruneStale(const std::string& root, int lastStage);
};
