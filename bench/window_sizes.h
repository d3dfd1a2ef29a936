#pragma once
// The window sizes every window benchmark runs at, as its two arguments
// (width, height): the default window and the canvas size of a phone; and
// the figures each reports against the bare loop of the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

inline void BothWindowSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h"});
    b->Args({540, 960});
    b->Args({1080, 1920});
}

inline double Percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * double(v.size() - 1) + 0.5))];
}

// Median, 90th and 99th percentile and worst of the frames (ms), the bare
// loop's median and the ratio of the medians.
inline void ReportFrames(benchmark::State& state, const std::vector<double>& frames, const std::vector<double>& bare) {
    if (frames.empty() || bare.empty()) return state.SkipWithError("no frame measured");
    state.counters["median_ms"] = Percentile(frames, 0.5);
    state.counters["p90_ms"] = Percentile(frames, 0.90);
    state.counters["p99_ms"] = Percentile(frames, 0.99);
    state.counters["worst_ms"] = *std::max_element(frames.begin(), frames.end());
    state.counters["bare_median_ms"] = Percentile(bare, 0.5);
    state.counters["vs_bare"] = Percentile(frames, 0.5) / Percentile(bare, 0.5);
    state.counters["frames"] = static_cast<double>(frames.size());
}
