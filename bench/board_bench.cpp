// The board's per-frame step: tile movement and front checks (box overlap queries against the tile
// layer and the covering rule), run by the real tile objects through Engine::Step.
// 300 tiles against 3000 tiles at the same density (three stacked layers, each half a tile off the
// one below, on a ten times larger area). Measured, CPU time, fastest of several repetitions:
//   BoardStep        steady frames: nothing on the board changes
//   BoardStepAfterTap  a tile of the top layer is taken (neighbours refreshed, collider off) and
//                    the next frame it is back; every frame is a frame after a tap
//   DropIn/3000x10   a 3000-tile stage over 10 layers drops in the way the stage loader does it
//                    (one tile a frame starts a one-second fall, a landing punch), per frame
//   EngineFloor      the engine's own frame over the same objects with the tile components off
// and prints the ratios with their goals after the Google Benchmark table.
#include "FastestRunReporter.h"
#include "board/GameManager.h"
#include "board/MapData.h"
#include "board/TileBase.h"
#include "board/TileKey.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Transform.h"
#include "resources/Resources.h"
#include "tween/Ease.h"
#include "tween/Tweens.h"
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
constexpr float kDropHeight = 15.0f;  // the stage loader's drop-in
constexpr float kDropDuration = 1.0f;

// w x h tiles per layer; odd layers sit half a tile up and right, covering up to four below.
// `dropIn`: tiles start above their spots and fall one after the other, frame by frame.
std::vector<TileBase*> BuildBoard(int w, int h, int layers = kLayers, bool dropIn = false) {
    TileTemplate::Register();
    auto map = std::make_shared<MapData>();
    for (int layer = 0; layer < layers; ++layer)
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
        tile->transform()->SetPosition({record.pos.x, record.pos.y + (dropIn ? kDropHeight : 0.0f), 0});
        gm->tileDict[TileKey(record.layer / 3, record.pos)] = tile;
        gm->tileList.push_back(tile);
        tile->Set(nullptr, false);
    }
    if (dropIn) return gm->tileList;
    gm->UpdateTile();
    Engine::RunFrames(3);  // every tile has settled its front state and tint
    return gm->tileList;
}

// Seconds of CPU time per frame of a whole drop-in: one tile a frame starts its fall, then the
// loader's final wait. One iteration is one stage.
void RunDropIn(benchmark::State& state, int w, int h, int layers) {
    Log::SetLevel(LogLevel::Error);
    Resources::SetRoot("/nonexistent");
    Engine::render = nullptr;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<TileBase*> tiles = BuildBoard(w, h, layers, true);
        state.ResumeTiming();
        for (TileBase* t : tiles) {
            Transform* tr = t->transform();
            Tweens::MoveY(tr, t->tileData->pos.y, kDropDuration).SetEase(Ease::InCubic).OnComplete([tr] {
                Tweens::PunchScale(tr, {0.2f, 0.2f, 0.2f}, 0.2f, 10, 1);
            });
            Engine::Step();
            ++frames;
        }
        const int wait = static_cast<int>(kDropDuration * 60.0f) + 1;
        Engine::RunFrames(wait);
        frames += wait;
        state.PauseTiming();
        Engine::Shutdown();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["tiles"] = static_cast<double>(w * h * layers);
    state.counters["per_frame_us"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

enum class Mode { Steady, TapEveryFrame, TilesOff };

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
    // Taps go round the top layer's tiles; each is put back on the next frame.
    std::vector<TileBase*> top;
    for (TileBase* t : GameManager::Instance()->tileList)
        if (t->tileData->layer == (kLayers - 1) * 3) top.push_back(t);
    size_t next = 0;
    TileBase* taken = nullptr;
    for (auto _ : state) {
        if (mode == Mode::TapEveryFrame) {
            if (taken) {
                taken->ColliderOn(true);
                taken = nullptr;
            } else {
                taken = top[next++ % top.size()];
                taken->UpdateAroundTile();
            }
        }
        Engine::Step();
    }
    state.counters["tiles"] = static_cast<double>(w * h * kLayers);
    Engine::Shutdown();
}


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
    add("BoardStepAfterTap/300", 10, 10, Mode::TapEveryFrame);
    add("BoardStepAfterTap/3000", 40, 25, Mode::TapEveryFrame);
    add("EngineFloor/300", 10, 10, Mode::TilesOff);
    add("EngineFloor/3000", 40, 25, Mode::TilesOff);
    // 3000 tiles over 10 layers: 20 x 15 a layer.
    benchmark::RegisterBenchmark("DropIn/3000x10", [](benchmark::State& s) { RunDropIn(s, 20, 15, 10); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FastestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double t300 = reporter.Seconds("BoardStep/300");
    const double t3000 = reporter.Seconds("BoardStep/3000");
    const double ratio = t300 > 0 && t3000 > 0 ? t3000 / t300 : -1.0;
    const double fraction = t300 > 0 ? t300 / kFrameSeconds : -1.0;
    std::printf("board_step_3000_over_300_ratio=%.3f (goal < 12)\n", ratio);
    std::printf("board_step_300_frame_fraction=%.5f (%.1f us of a 16.7 ms frame; reference)\n", fraction, t300 * 1e6);
    const double c300 = reporter.Seconds("BoardStepAfterTap/300");
    const double c3000 = reporter.Seconds("BoardStepAfterTap/3000");
    if (c300 > 0)
        std::printf("after_tap_300_frame_fraction=%.5f (goal < 0.01; %.1f us)\n", c300 / kFrameSeconds, c300 * 1e6);
    if (c300 > 0 && c3000 > 0)
        std::printf("after_tap_3000_over_300_ratio=%.3f (goal < 12)\n", c3000 / c300);
    const double drop = reporter.Seconds("DropIn/3000x10");
    if (drop > 0)
        std::printf("drop_in_3000x10_frame_ms=%.3f (goal < 5 ms a frame; %.1f ms for the whole stage)\n",
                    drop / reporter.Frames("DropIn/3000x10") * 1e3, drop * 1e3);
    const double f300 = reporter.Seconds("EngineFloor/300");
    const double f3000 = reporter.Seconds("EngineFloor/3000");
    if (f300 > 0 && f3000 > 0)
        std::printf("engine_floor (same objects, tiles off): 3000_over_300_ratio=%.3f, 300 = %.1f us (reference)\n",
                    f3000 / f300, f300 * 1e6);
    return 0;
}
