// Cost of one tile-sized OverlapBoxAll on a board of 3000 tiles against one of 300 at the same density.
// A broad phase keeps the ratio near 1; the naive scan over every collider, run alongside, goes as n.
// Prints overlap_3000_over_300_ratio=<x> (and the naive ratios) after the Google Benchmark table.
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "physics2d/BoxCollider2D.h"
#include "physics2d/Physics2D.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace tn;

namespace {

constexpr float kTolerance = Physics2D::kOverlapTolerance;

struct Board {
    std::vector<BoxCollider2D*> tiles;
    std::vector<Vector2> queries;
};

// Unit tiles edge to edge on a cols x rows grid, plus query centres spread over it (fixed seed).
Board BuildBoard(int cols, int rows) {
    Board board;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            GameObject* go = GameObject::Create("tile");
            go->transform()->SetPosition({static_cast<float>(x), static_cast<float>(y), 0});
            board.tiles.push_back(go->AddComponent<BoxCollider2D>());
        }
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 1024; ++i)
        board.queries.push_back({next() * static_cast<float>(cols - 1), next() * static_cast<float>(rows - 1)});
    return board;
}

// What a game without a broad phase would do: test every collider.
std::vector<BoxCollider2D*> NaiveOverlap(const std::vector<BoxCollider2D*>& tiles, Vector2 center, Vector2 size) {
    std::vector<BoxCollider2D*> out;
    Vector2 h = size * 0.5f;
    for (BoxCollider2D* c : tiles) {
        if (!c->isActiveAndEnabled()) continue;
        Transform* t = c->transform();
        Vector3 p = t->position();
        Vector3 s = t->lossyScale();
        float hx = std::fabs(c->size().x * s.x) * 0.5f, hy = std::fabs(c->size().y * s.y) * 0.5f;
        if (std::fabs(p.x - center.x) < hx + h.x - kTolerance && std::fabs(p.y - center.y) < hy + h.y - kTolerance)
            out.push_back(c);
    }
    return out;
}

void RunOverlap(benchmark::State& state, int cols, int rows) {
    Board board = BuildBoard(cols, rows);
    Engine::Step();
    Physics2D::OverlapBoxAll({0, 0}, {1, 1}, 0);  // the frame's sync pass, outside the timing
    size_t i = 0, found = 0;
    for (auto _ : state) {
        auto r = Physics2D::OverlapBoxAll(board.queries[i++ & 1023], {1, 1}, 0);
        found += r.size();
        benchmark::DoNotOptimize(r.data());
    }
    state.counters["found_per_query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    Engine::Shutdown();
}

void RunNaive(benchmark::State& state, int cols, int rows) {
    Board board = BuildBoard(cols, rows);
    Engine::Step();
    size_t i = 0, found = 0;
    for (auto _ : state) {
        auto r = NaiveOverlap(board.tiles, board.queries[i++ & 1023], {1, 1});
        found += r.size();
        benchmark::DoNotOptimize(r.data());
    }
    state.counters["found_per_query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    Engine::Shutdown();
}

// Keeps each benchmark's time per iteration (the median when repeated) while printing as usual.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const std::string name = r.run_name.str();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                _median[name] = r.GetAdjustedRealTime();
            } else if (r.run_type == Run::RT_Iteration) {
                _sum[name] += r.GetAdjustedRealTime();
                _count[name] += 1;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Time per iteration, or -1 when the benchmark did not run.
    double Time(const std::string& name) const {
        if (auto it = _median.find(name); it != _median.end()) return it->second;
        if (auto it = _sum.find(name); it != _sum.end()) return it->second / _count.at(name);
        return -1;
    }

private:
    std::map<std::string, double> _median, _sum;
    std::map<std::string, int> _count;
};

} // namespace

int main(int argc, char** argv) {
    // 300 tiles on 20 x 15, 3000 on 60 x 50: ten times the board, same density and query size.
    benchmark::RegisterBenchmark("OverlapBoxAll/300", [](benchmark::State& s) { RunOverlap(s, 20, 15); });
    benchmark::RegisterBenchmark("OverlapBoxAll/3000", [](benchmark::State& s) { RunOverlap(s, 60, 50); });
    benchmark::RegisterBenchmark("NaiveScan/300", [](benchmark::State& s) { RunNaive(s, 20, 15); });
    benchmark::RegisterBenchmark("NaiveScan/3000", [](benchmark::State& s) { RunNaive(s, 60, 50); });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto ratio = [&reporter](const char* a, const char* b) {
        double ta = reporter.Time(a), tb = reporter.Time(b);
        return ta > 0 && tb > 0 ? ta / tb : -1.0;
    };
    std::printf("overlap_3000_over_300_ratio=%.3f\n", ratio("OverlapBoxAll/3000", "OverlapBoxAll/300"));
    std::printf("naive_3000_over_300_ratio=%.3f\n", ratio("NaiveScan/3000", "NaiveScan/300"));
    std::printf("naive_over_overlap_at_3000=%.3f\n", ratio("NaiveScan/3000", "OverlapBoxAll/3000"));
    return 0;
}
