#pragma once
// Keeps, per benchmark, the fastest repetition's CPU time per iteration (the run least disturbed by
// other work on the machine) while printing as usual, so each program can print its ratios.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class FastestRunReporter : public benchmark::ConsoleReporter {
public:
    // `wallTime`: keep the wall-clock time instead, for work that waits (a file synced to disk).
    explicit FastestRunReporter(bool wallTime = false) : _wallTime(wallTime) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            const std::string name = r.run_name.function_name;
            const double seconds = (_wallTime ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime()) /
                                   benchmark::GetTimeUnitMultiplier(r.time_unit);
            auto it = _best.find(name);
            if (it == _best.end() || seconds < it->second) _best[name] = seconds;
            if (auto f = r.counters.find("frames"); f != r.counters.end() && r.iterations > 0)
                _frames[name] = f->second.value / static_cast<double>(r.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Seconds of one iteration of the fastest repetition, or -1 when the benchmark did not run.
    double Seconds(const std::string& name) const {
        auto it = _best.find(name);
        return it == _best.end() ? -1 : it->second;
    }
    // Frames of one iteration (the "frames" counter divided by the iterations), or 1.
    double Frames(const std::string& name) const {
        auto it = _frames.find(name);
        return it == _frames.end() ? 1 : it->second;
    }

private:
    bool _wallTime = false;
    std::map<std::string, double> _best;
    std::map<std::string, double> _frames;
};

// big / small, or -1 when either did not run.
inline double Ratio(double big, double small) { return big > 0 && small > 0 ? big / small : -1.0; }
