// Resident memory after every scene was loaded and drawn in turn, in one
// runtime and one phone-size window (1080 x 1920), as one run of the game
// visiting them all: the peak counts each scene's models, textures, fonts and
// text pictures. Run it alone (--benchmark_filter=Resident) for a figure not
// raised by the benchmarks before it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/capture_scene.h"
#include "app/game_scene.h"
#include "app/runtime.h"
#include "platform/desktop/desktop_window.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/log.h"

namespace {
using Scene = engine::Engine::SceneDefinition (*)(const std::filesystem::path&);

// A field of /proc/self/status ("VmRSS", "VmHWM") in megabytes.
double StatusMb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return 0;
}

// Loads the scene, runs it two seconds (past the opening's first shot) and
// draws it once, as the window would.
void LoadAndDraw(Runtime& runtime, Scene scene, engine::desktop::SceneRenderer& renderer,
                 engine::desktop::DesktopWindow& window) {
    engine::Engine& e = runtime.engine();
    e.SetSceneDefinition(scene(runtime.contentDir()));
    e.LoadScene();
    for (int i = 0; i < 120; ++i) e.Step(Runtime::kFrameTime);
    renderer.Render(e);
    window.Present();
}
}  // namespace

static void BM_ResidentMemoryEveryScene(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Log::SetStderr(false);
    const Scene scenes[] = {GameScene, CaptureScene};
    auto dir = std::filesystem::temp_directory_path() / "quizstudio-bench-memory";
    std::filesystem::remove_all(dir);
    AppOptions o;
    o.dataDir = dir.string();
    o.contentDir = QS_SOURCE_DIR "/content";
    o.seed = 5;
    for (auto _ : state) {
        Runtime runtime(o);
        engine::desktop::DesktopWindow window({1080, 1920, ""});
        engine::desktop::SceneRenderer renderer(window.renderer());
        for (Scene scene : scenes) LoadAndDraw(runtime, scene, renderer, window);
        state.counters["resident_mb"] = StatusMb("VmRSS");
        state.counters["peak_mb"] = StatusMb("VmHWM");
        runtime.engine().Quit();
    }
    engine::Log::SetStderr(true);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ResidentMemoryEveryScene)->Unit(benchmark::kMillisecond)->Iterations(1);
