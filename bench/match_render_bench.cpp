// Frame time of the real game in the window: one whole match played by the
// autoplayer (title, opening, five questions, typed question, results,
// collect, reload), each frame an engine step, the picture and the present,
// software renderer at 540 x 960 under the offscreen driver; against a bare
// clear-and-present loop in the same window and run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/autoplay.h"
#include "app/game_scene.h"
#include "app/runtime.h"
#include "platform/desktop/desktop_window.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/log.h"

namespace {
using Wall = std::chrono::steady_clock;
double Ms(Wall::time_point a, Wall::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }
double At(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5))];
}
}  // namespace

static void BM_ScriptedMatchFrames(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto dir = std::filesystem::temp_directory_path() / "quizstudio-bench-render-match";
    std::filesystem::remove_all(dir);
    AppOptions o;
    o.dataDir = dir.string();
    o.contentDir = QS_SOURCE_DIR "/content";
    o.seed = 11;
    engine::Log::SetStderr(false);
    Runtime runtime(o);
    engine::desktop::DesktopWindow window;
    engine::desktop::SceneRenderer renderer(window.renderer());
    renderer.SetHalfResolutionMotion(true);
    engine::Engine& e = runtime.engine();
    e.SetSceneDefinition(GameScene(runtime.contentDir()));
    e.LoadScene();
    std::vector<double> frames, bare;
    size_t triangles = 0;
    for (auto _ : state) {
        AutoPlayer player(1, 70, 11);
        while (!player.done()) {
            auto t0 = Wall::now();
            player.BeforeFrame(e);
            e.Step(Runtime::kFrameTime);
            renderer.Render(e);
            window.Present();
            frames.push_back(Ms(t0, Wall::now()));
            triangles = std::max(triangles, renderer.trianglesDrawn());
        }
    }
    for (int i = 0; i < 600; ++i) {
        auto t0 = Wall::now();
        SDL_SetRenderDrawColor(window.renderer(), 26, 20, 51, 255);
        SDL_RenderClear(window.renderer());
        window.Present();
        bare.push_back(Ms(t0, Wall::now()));
    }
    state.counters["median_ms"] = At(frames, 0.5);
    state.counters["p99_ms"] = At(frames, 0.99);
    state.counters["bare_median_ms"] = At(bare, 0.5);
    state.counters["vs_bare"] = At(frames, 0.5) / At(bare, 0.5);
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["max_triangles"] = static_cast<double>(triangles);
    state.counters["p90_ms"] = At(frames, 0.90);
    state.counters["p95_ms"] = At(frames, 0.95);
    e.Quit();
    engine::Log::SetStderr(true);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ScriptedMatchFrames)->Unit(benchmark::kMillisecond)->Iterations(2);
