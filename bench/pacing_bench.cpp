// Frame pacing in the window: the game's own frame loop (events, step,
// picture, the pacer's wait, present) run at its target rate over the title
// and over the start of a match played by the autoplayer (title, opening,
// first questions), at the window size of the arguments. What counts is how
// steady the presented pictures are: the spread of the intervals between
// presents around the target period (off_p50_ms, off_p99_ms, off_worst_ms:
// how far an interval is from the period), the mean interval (the rate held)
// and the share of the main thread's time spent busy, waiting included.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "autoplay/autoplay.h"
#include "assembly/game_scene.h"
#include "bench/game_window.h"
#include "bench/window_sizes.h"
#include "platform/desktop/desktop_loop.h"

namespace {
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// `frames` paced frames of the loop over the title, `before` queuing each
// frame's inputs.
void MeasurePacing(benchmark::State& state, int frames, const std::function<void(engine::Engine&)>& before) {
    constexpr double kPeriodMs = 1000.0 / 60.0;  // the engine's default target
    ScratchGame game("quizstudio-bench-pacing");
    BenchWindow w(state);
    engine::Engine& e = game.engine();
    game.Load(GameScene);
    std::vector<double> off, intervals;
    double busy = 0.0, wall = 0.0;
    for (auto _ : state) {
        engine::desktop::LoopOptions o;
        o.reportVisibility = false;
        engine::desktop::DesktopLoop loop(e, w.window(), w.renderer(), std::move(o));
        const double cpu0 = ThreadCpuSeconds();
        auto start = Wall::now(), last = start;
        for (int i = 0; i < frames; ++i) {
            if (before) before(e);
            loop.Frame();
            auto now = Wall::now();
            if (i > 0) {  // the first interval starts before the loop
                intervals.push_back(Ms(last, now));
                off.push_back(std::abs(intervals.back() - kPeriodMs));
            }
            last = now;
        }
        busy += ThreadCpuSeconds() - cpu0;
        wall += Ms(start, last) / 1000.0;
    }
    state.counters["off_p50_ms"] = Percentile(off, 0.5);
    state.counters["off_p99_ms"] = Percentile(off, 0.99);
    state.counters["off_worst_ms"] = *std::max_element(off.begin(), off.end());
    double sum = 0.0;
    for (double i : intervals) sum += i;
    state.counters["mean_interval_ms"] = sum / double(intervals.size());
    state.counters["busy_share"] = busy / wall;
    state.counters["frames"] = static_cast<double>(intervals.size());
}
}  // namespace

static void BM_PacedTitleFrames(benchmark::State& state) { MeasurePacing(state, 600, nullptr); }
BENCHMARK(BM_PacedTitleFrames)->Apply(BothWindowSizes)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_PacedMatchFrames(benchmark::State& state) {
    AutoPlayer player(1, 70, 11);
    MeasurePacing(state, 900, [&](engine::Engine& e) { player.BeforeFrame(e); });
}
BENCHMARK(BM_PacedMatchFrames)->Apply(BothWindowSizes)->Unit(benchmark::kMillisecond)->Iterations(1);
