// Per-frame cost of idle routines (every one waiting on a long timer), as a fraction of a 60 Hz frame.
#include "core/Engine.h"
#include "core/GameObject.h"
#include "routine/RoutineScheduler.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tn;

namespace {

struct Host : Component {};

Routine Idle() {
    for (;;) co_await WaitForSeconds(1e9f);
}

void BM_IdleRoutinesFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // Ten routines per object, like a busy scene.
    for (int i = 0; i < count / 10; ++i) {
        Host* h = GameObject::Create("h")->AddComponent<Host>();
        for (int k = 0; k < 10; ++k) h->StartRoutine(Idle());
    }
    for (auto _ : state) Engine::Step();
    state.counters["frame_fraction"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Shutdown();
}
BENCHMARK(BM_IdleRoutinesFrame)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
