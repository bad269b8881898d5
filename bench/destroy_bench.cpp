// End-of-frame destruction: n objects destroyed in one frame, as roots of the scene or as the children
// of one parent, each with a component that updates (like a tile). Only the destroy calls and the
// frame that carries them out are timed. Prints, after the Google Benchmark table:
//   destroy_roots_32k_over_4k_ratio=<x>     (goal < 12: linear is 8)
//   destroy_children_32k_over_4k_ratio=<x>  (goal < 12)
#include "FastestRunReporter.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Object.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace tn;

namespace {

struct Ticker : Component {
    int frames = 0;
    void Update() override { ++frames; }
};

enum class Shape { Roots, Children };

void RunDestroy(benchmark::State& state, int n, Shape shape) {
    Engine::render = nullptr;
    std::vector<GameObject*> objects;
    objects.reserve(static_cast<size_t>(n));
    for (auto _ : state) {
        state.PauseTiming();
        objects.clear();
        Transform* parent = shape == Shape::Children ? GameObject::Create("parent")->transform() : nullptr;
        for (int i = 0; i < n; ++i) {
            GameObject* go = GameObject::Create("o", parent);
            go->AddComponent<Ticker>();
            objects.push_back(go);
        }
        Engine::Step();
        state.ResumeTiming();
        for (GameObject* go : objects) Object::Destroy(go);  // in creation order, the common case
        Engine::Step();
        state.PauseTiming();
        if (parent) Object::DestroyImmediate(parent->gameObject());
        state.ResumeTiming();
    }
    Engine::Shutdown();
}



} // namespace

int main(int argc, char** argv) {
    auto add = [](const char* name, int n, Shape shape) {
        benchmark::RegisterBenchmark(name, [n, shape](benchmark::State& s) { RunDestroy(s, n, shape); })
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(false);
    };
    add("DestroyRoots/4000", 4000, Shape::Roots);
    add("DestroyRoots/32000", 32000, Shape::Roots);
    add("DestroyChildren/4000", 4000, Shape::Children);
    add("DestroyChildren/32000", 32000, Shape::Children);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FastestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double r4 = reporter.Seconds("DestroyRoots/4000"), r32 = reporter.Seconds("DestroyRoots/32000");
    const double c4 = reporter.Seconds("DestroyChildren/4000"), c32 = reporter.Seconds("DestroyChildren/32000");
    std::printf("destroy_roots_32k_over_4k_ratio=%.3f (goal < 12; 32k took %.1f ms)\n", Ratio(r32, r4), r32 * 1e3);
    std::printf("destroy_children_32k_over_4k_ratio=%.3f (goal < 12; 32k took %.1f ms)\n", Ratio(c32, c4), c32 * 1e3);
    return 0;
}
