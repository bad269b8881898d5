/*
 * Drives the whole run: each plan from the catalogue is built in memory, its folder is rewritten,
 * and its table row is printed before the next plan starts. A StageReport carries the result
 * between these steps, so the writer and the table see the same tiles. A stage that misses its
 * clear rate is still written and only marked in the table. Success is gathered over all stages
 * and becomes the return value of Run.
 */
#include "StageGenerator.h"

#include "StageCatalog.h"
#include "StageWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>

namespace fs = std::filesystem;

StageGenerator::StageReport StageGenerator::BuildStage(const StagePlan& plan, int games) {
    StageReport report;
    report.plan = plan;
    // The level rate is the product of the sub-stage rates, so each needs the k-th root: 0.97 over
    // two sub-stages asks about 0.985 of each, 0.93 over three about 0.976. The max keeps an empty
    // plan from dividing by zero.
    const int k = static_cast<int>(plan.subStages.size());
    // Each sub-stage must be surer than the level, so that the whole level reaches its rate.
    const double perSub = std::pow(plan.minLevelWinRate, 1.0 / std::max(1, k));
    for (int s = 0; s < k; ++s) {
        // Mixing in s + 1 gives every sub-stage its own seed, so equal plans within a level don't
        // start from the same one.
        auto o = StageBuilder::Build(plan.subStages[s], Prng::Mix(plan.seed, static_cast<uint64_t>(s + 1)), games, perSub);
        report.levelWinRate *= o.winRate;
        report.ok = report.ok && o.ok;
        // Must come last, since the move empties the outcome that the two lines above read.
        report.subs.push_back(std::move(o));
    }
    return report;
}

// Clears the regular files in the stage folder first; otherwise a stage that shrinks from three
// sub-stages to two would keep its old 3.json. Subfolders are left alone.
bool StageGenerator::WriteStage(const std::string& root, const StageReport& report) {
    const fs::path dir = fs::path(root) / report.plan.folder;
    std::error_code ec;
    if (fs::exists(dir, ec))
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.is_regular_file(ec)) fs::remove(e.path(), ec);
    bool ok = true;
    for (size_t s = 0; s < report.subs.size(); ++s) {
        const std::string path = (dir / fmt::format("{}.json", s + 1)).string();
        // The write stands left of && so that later files are still written after one fails.
        ok = StageWriter::WriteFile(path, StageWriter::ToJson(report.subs[s].tiles)) && ok;
    }
    return ok;
}

void StageGenerator::PruneStale(const std::string& root, int lastStage) {
    const fs::path normal = fs::path(root) / "Normal";
    std::error_code ec;
    if (!fs::exists(normal, ec)) return;
    for (const auto& e : fs::directory_iterator(normal, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("Stage", 0) != 0) continue;
        // Reads the digits after "Stage": "Stage0171" gives 171 and goes when lastStage is 170. A
        // name without digits there gives 0 and stays.
        int n = std::atoi(name.c_str() + 5);
        if (n > lastStage) fs::remove_all(e.path(), ec);
    }
}

void StageGenerator::PrintHeader() {
    std::printf("%-12s %4s %-13s %6s %5s %5s %7s %6s %5s %6s  %s\n", "stage", "subs", "tiles", "layers", "kinds",
                "chain", "locked", "coins", "taps", "bot%", "layouts");
}

// Sums tiles, coins, locks and chains over the sub-stages, but shows layers and kinds as the
// largest value of any one sub-stage, not as a total.
void StageGenerator::PrintRow(const StageReport& r) {
    std::string tiles, pictures;
    int layers = 0, kinds = 0, chained = 0, locked = 0, coins = 0, taps = 0;
    for (size_t s = 0; s < r.subs.size(); ++s) {
        const auto& o = r.subs[s];
        if (s) {
            tiles += "+";
            pictures += " ";
        }
        tiles += std::to_string(o.tiles.size());
        pictures += o.picture;
        if (o.attempts > 1) pictures += fmt::format("(#{})", o.attempts);
        std::vector<int> seen;
        for (const auto& t : o.tiles) {
            layers = std::max(layers, t.layer + 1);
            if (t.eChar == StageTile::CHAR_CHAINED) ++chained;
            if (t.eChar == StageTile::CHAR_LOCKED) ++locked;
            if (t.IsCoin()) ++coins;
            if (!t.IsCoin() && std::find(seen.begin(), seen.end(), t.eType) == seen.end()) seen.push_back(t.eType);
        }
        kinds = std::max(kinds, static_cast<int>(seen.size()));
        taps += static_cast<int>(o.tiles.size());
    }
    // Both tiles of a pair carry CHAR_CHAINED, and a pair counts as one tap: 54 tiles with 4
    // chained ones make 52 taps.
    taps -= chained / 2;
    std::printf("%-12s %4zu %-13s %6d %5d %5d %7d %6d %5d %5.1f%s  %s\n", r.plan.label.c_str(), r.subs.size(),
                tiles.c_str(), layers, kinds, chained / 2, locked, coins, taps, r.levelWinRate * 100.0,
                r.ok ? " " : "!", pictures.c_str());
    // Where the lesson overlay has to point (file layer and position), in lesson order.
    for (const auto& o : r.subs) {
        if (o.lessonTiles.empty()) continue;
        std::string where;
        for (int i : o.lessonTiles)
            where += fmt::format(" ({}, {}, {})", o.tiles[i].layer, o.tiles[i].x, o.tiles[i].y);
        std::printf("%-12s lesson tiles:%s\n", "", where.c_str());
    }
    // Shows each row as soon as its stage is done, even when the output goes to a pipe.
    std::fflush(stdout);
}

int StageGenerator::Run(const Options& options) {
    const int last = options.lastStage > 0 ? options.lastStage : StageCatalog::DEFAULT_NORMAL_STAGES;
    bool allOk = true;
    PrintHeader();
    for (int stage = options.firstStage; stage <= last; ++stage) {
        auto report = BuildStage(StageCatalog::Normal(stage, options.seed), options.games);
        // WriteStage comes first so that short-circuiting can't skip the files of a weak stage, or
        // of those after an earlier failure.
        allOk = WriteStage(options.out, report) && report.ok && allOk;
        PrintRow(report);
    }
    // A run that starts later, such as --first 5 --last 10, deletes no other stages. One from
    // stage 1 with --last 10 removes every numbered stage folder above 10.
    if (options.pruneStale && options.firstStage == 1) PruneStale(options.out, last);
    if (options.daily) {
        for (int set = 1; set <= StageCatalog::DAILY_SETS; ++set)
            for (int day = 0; day < 7; ++day) {
                auto report = BuildStage(StageCatalog::Daily(set, day, options.seed), options.games);
                allOk = WriteStage(options.out, report) && report.ok && allOk;
                PrintRow(report);
            }
    }
    if (!allOk) std::printf("some stages are below their clear rate (marked !)\n");
    return allOk ? 0 : 1;
}
