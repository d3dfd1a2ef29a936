// One whole headless match, from the title's play control to the reload,
// played by the autoplayer on the simulated clock.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "autoplay/autoplay.h"
#include "assembly/game_scene.h"
#include "app/runtime.h"
#include "platform/log.h"

// Times a fresh autoplayer per iteration against one runtime and one loaded scene, so saved
// progress carries over from one iteration's match to the next.
static void BM_WholeHeadlessMatch(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "quizstudio-bench-match";
    std::filesystem::remove_all(dir);
    AppOptions o;
    o.dataDir = dir.string();
    o.contentDir = QS_SOURCE_DIR "/content";
    o.seed = 7;
    engine::Log::SetStderr(false);
    Runtime runtime(o);
    engine::Engine& e = runtime.engine();
    e.SetSceneDefinition(GameScene(runtime.content()));
    e.LoadScene();
    long frames = 0;
    for (auto _ : state) {
        // The same seed gives every iteration's player the same random stream; shopPercent stays
        // at its default 0.
        AutoPlayer player(1, 70, 7);
        while (!player.done()) {
            // Queues the inputs that the Step after it consumes.
            player.BeforeFrame(e);
            e.Step(Runtime::kFrameTime);
            ++frames;
        }
    }
    // Divides the total by the iterations: 6000 frames over 2 iterations report 3000.
    state.counters["frames/match"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    e.Quit();
    engine::Log::SetStderr(true);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WholeHeadlessMatch)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
