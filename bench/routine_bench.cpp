// Routines and object activation at scale. Prints, after the Google Benchmark table:
//   idle_routines_frame_fraction=<x>        per-frame cost of 10,000 idle routines, of a 60 Hz frame
//   stop_all_16k_over_2k_ratio=<x>          every object stops its routines (a pool taking back n tiles);
//                                           goal < 12 (linear is 8)
//   build_scope_16k_over_2k_ratio=<x>       n objects built in one build scope (Awake queued, then run);
//                                           goal < 12
#include "FastestRunReporter.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "routine/RoutineScheduler.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace tn;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

struct Host : Component {};

// Each wait lasts a billion seconds, so a started routine stays suspended for the whole run, and
// the loop keeps it from ever finishing by itself.
Routine Idle() {
    for (;;) co_await WaitForSeconds(1e9f);
}

// The count is of routines, not objects: 10000 makes 1000 hosts with ten routines each, and 0
// makes none, which gives the cost of an empty frame to compare with. Setup sits before the loop,
// so only the steps are timed.
void IdleRoutinesFrame(benchmark::State& state, int count) {
    // Ten routines per object, like a busy scene.
    for (int i = 0; i < count / 10; ++i) {
        Host* h = GameObject::Create("h")->AddComponent<Host>();
        for (int k = 0; k < 10; ++k) h->StartRoutine(Idle());
    }
    for (auto _ : state) Engine::Step();
    Engine::Shutdown();
}

// Stopping uses up the routines, so each iteration builds fresh hosts with the clock paused and
// times only the stop calls.
void StopAll(benchmark::State& state, int count) {
    std::vector<Host*> hosts;
    for (auto _ : state) {
        state.PauseTiming();
        // These pointers date from before the last Shutdown, so they are dropped before new hosts
        // are added.
        hosts.clear();
        for (int i = 0; i < count; ++i) {
            Host* h = GameObject::Create("h")->AddComponent<Host>();
            h->StartRoutine(Idle());
            hosts.push_back(h);
        }
        state.ResumeTiming();
        for (Host* h : hosts) h->StopAllRoutines();
        state.PauseTiming();
        Engine::Shutdown();
        state.ResumeTiming();
    }
}

void BuildScopeActivate(benchmark::State& state, int count) {
    for (auto _ : state) {
        {
            // The inner braces end the scope while the clock still runs, so the queued activation
            // is timed along with the creation. Shutdown then clears the objects untimed, so they
            // don't pile up across iterations.
            BuildScope scope;
            for (int i = 0; i < count; ++i) GameObject::Create("h")->AddComponent<Host>();
        }
        state.PauseTiming();
        Engine::Shutdown();
        state.ResumeTiming();
    }
}



} // namespace

int main(int argc, char** argv) {
    using Fn = void (*)(benchmark::State&, int);
    // The names given here are the keys for the reporter lookups below, so the two must change
    // together.
    auto add = [](const char* name, Fn fn, int n) {
        benchmark::RegisterBenchmark(name, [fn, n](benchmark::State& s) { fn(s, n); })
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(false);
    };
    add("IdleRoutinesFrame/0", IdleRoutinesFrame, 0);
    add("IdleRoutinesFrame/10000", IdleRoutinesFrame, 10000);
    add("StopAll/2000", StopAll, 2000);
    add("StopAll/16000", StopAll, 16000);
    add("BuildScope/2000", BuildScopeActivate, 2000);
    add("BuildScope/16000", BuildScopeActivate, 16000);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FastestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A frame of 166.7 us would print as 0.01000. The empty-frame time is not subtracted.
    const double idle = reporter.Seconds("IdleRoutinesFrame/10000");
    std::printf("idle_routines_frame_fraction=%.5f (10,000 idle routines; %.1f us of a 16.7 ms frame)\n",
                idle > 0 ? idle / kFrameSeconds : -1.0, idle * 1e6);
    // Eight times the objects gives about 8 if the cost is linear, about 10 for n log n and 64 if
    // quadratic, so a limit of 12 catches quadratic growth.
    std::printf("stop_all_16k_over_2k_ratio=%.3f (goal < 12; 16k took %.2f ms)\n",
                Ratio(reporter.Seconds("StopAll/16000"), reporter.Seconds("StopAll/2000")),
                reporter.Seconds("StopAll/16000") * 1e3);
    std::printf("build_scope_16k_over_2k_ratio=%.3f (goal < 12; 16k took %.2f ms)\n",
                Ratio(reporter.Seconds("BuildScope/16000"), reporter.Seconds("BuildScope/2000")),
                reporter.Seconds("BuildScope/16000") * 1e3);
    return 0;
}
