// The board's per-frame step: every tile's movement step and front check (one box overlap query
// against the tile layer and the covering rule), run by the real tile objects through Engine::Step.
// 300 tiles against 3000 tiles at the same density (three stacked layers, each half a tile off the
// one below, on a ten times larger area). Prints, after the Google Benchmark table:
//   board_step_3000_over_300_ratio=<x>   (goal < 12: the step grows with the tiles, not faster)
//   board_step_300_frame_fraction=<x>    (goal < 0.01 of a 16.7 ms frame)
// Steady frames (nothing on the board changed) let each check reuse its last result; a frame after
// a change (a tile taken, tiles dropping in) checks every tile again. That second kind is measured
// too ("BoardStepAfterChange", one tile collider switched every frame) and printed for reference, as
// is the engine's own frame over the same objects with the tile components off ("EngineFloor").
#include "board/GameManager.h"
#include "board/MapData.h"
#include "board/TileBase.h"
#include "board/TileKey.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Transform.h"
#include "resources/Resources.h"
#include "support/GameObjectPoolManager.h"
#include "templates/TileTemplate.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace tn;

namespace {

constexpr int kLayers = 3;
constexpr double kFrameSeconds = 1.0 / 60.0;

// w x h tiles per layer; odd layers sit half a tile up and right, covering up to four below.
void BuildBoard(int w, int h) {
    TileTemplate::Register();
    auto map = std::make_shared<MapData>();
    for (int layer = 0; layer < kLayers; ++layer)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                TileData d;
                const float offset = layer % 2 ? 0.5f : 0.0f;
                d.pos = {static_cast<float>(x) + offset, static_cast<float>(y) + offset};
                d.layer = layer * 3;
                d.eType = static_cast<eTile>(1 + (x + y + layer) % 12);
                map->TileDatas.push_back(d);
            }
    GameManager* gm = GameManager::Instance();
    GameObjectPoolManager* pool = GameObjectPoolManager::Instance();
    for (TileData& record : map->TileDatas) {
        GameObject* go = pool->GetGameObject(TileTemplate::PATH, pool->transform());
        auto* tile = go->GetComponent<TileBase>();
        tile->SetTileData(&record, map);
        tile->transform()->SetPosition({record.pos.x, record.pos.y, 0});
        gm->tileDict[TileKey(record.layer / 3, record.pos)] = tile;
        gm->tileList.push_back(tile);
        tile->Set(nullptr, false);
    }
    gm->UpdateTile();
    Engine::RunFrames(3);  // every tile has settled its front state and tint
}

enum class Mode { Steady, ChangeEveryFrame, TilesOff };

void RunBoardStep(benchmark::State& state, int w, int h, Mode mode) {
    Log::SetLevel(LogLevel::Error);
    Resources::SetRoot("/nonexistent");  // no stage files or sprites: only the board's own work
    Engine::render = nullptr;
    BuildBoard(w, h);
    if (mode == Mode::TilesOff) {
        // The same objects with their tile components switched off: what the engine's frame costs alone.
        for (TileBase* t : GameManager::Instance()->tileList) {
            t->SetEnabled(false);
            t->StopAllRoutines();
        }
    }
    const bool changeEveryFrame = mode == Mode::ChangeEveryFrame;
    TileBase* corner = GameManager::Instance()->tileList.front();
    bool on = true;
    for (auto _ : state) {
        if (changeEveryFrame) corner->ColliderOn(on = !on);
        Engine::Step();
    }
    state.counters["tiles"] = static_cast<double>(w * h * kLayers);
    Engine::Shutdown();
}

// Keeps, per benchmark, the fastest repetition's CPU time per iteration (the run least disturbed by
// other work on the machine) while printing as usual.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            const std::string name = r.run_name.function_name;
            const double seconds = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            auto it = _best.find(name);
            if (it == _best.end() || seconds < it->second) _best[name] = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Seconds per iteration, or -1 when the benchmark did not run.
    double Seconds(const std::string& name) const {
        auto it = _best.find(name);
        return it == _best.end() ? -1 : it->second;
    }

private:
    std::map<std::string, double> _best;
};

} // namespace

int main(int argc, char** argv) {
    // 300 tiles: 3 layers of 10 x 10; 3000 tiles: 3 layers of 40 x 25.
    // Five repetitions each; the ratios use the fastest of them.
    auto add = [](const char* name, int w, int h, Mode mode) {
        benchmark::RegisterBenchmark(name, [w, h, mode](benchmark::State& s) { RunBoardStep(s, w, h, mode); })
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(false);
    };
    add("BoardStep/300", 10, 10, Mode::Steady);
    add("BoardStep/3000", 40, 25, Mode::Steady);
    add("BoardStepAfterChange/300", 10, 10, Mode::ChangeEveryFrame);
    add("BoardStepAfterChange/3000", 40, 25, Mode::ChangeEveryFrame);
    add("EngineFloor/300", 10, 10, Mode::TilesOff);
    add("EngineFloor/3000", 40, 25, Mode::TilesOff);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double t300 = reporter.Seconds("BoardStep/300");
    const double t3000 = reporter.Seconds("BoardStep/3000");
    const double ratio = t300 > 0 && t3000 > 0 ? t3000 / t300 : -1.0;
    const double fraction = t300 > 0 ? t300 / kFrameSeconds : -1.0;
    std::printf("board_step_3000_over_300_ratio=%.3f (goal < 12)\n", ratio);
    std::printf("board_step_300_frame_fraction=%.5f (goal < 0.01; %.1f us of a 16.7 ms frame)\n", fraction, t300 * 1e6);
    const double c300 = reporter.Seconds("BoardStepAfterChange/300");
    const double c3000 = reporter.Seconds("BoardStepAfterChange/3000");
    if (c300 > 0 && c3000 > 0)
        std::printf("board_step_after_change: 3000_over_300_ratio=%.3f, 300_frame_fraction=%.5f (%.1f us; reference)\n",
                    c3000 / c300, c300 / kFrameSeconds, c300 * 1e6);
    const double f300 = reporter.Seconds("EngineFloor/300");
    const double f3000 = reporter.Seconds("EngineFloor/3000");
    if (f300 > 0 && f3000 > 0)
        std::printf("engine_floor (same objects, tiles off): 3000_over_300_ratio=%.3f, 300 = %.1f us (reference)\n",
                    f3000 / f300, f300 * 1e6);
    return 0;
}
