// Frame time of the real game in the window: one whole match played by the
// autoplayer (title, opening, five questions, typed question, results,
// collect, reload), and one capture-mode match answered by the operator keys
// (opening, five questions, typed question, winner's view); each frame an
// engine step, the picture and the present, software renderer under the
// offscreen driver at the window size of the arguments (540 x 960 and
// 1080 x 1920); against a bare clear-and-present loop in the same window and
// run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "bench/window_sizes.h"
#include "app/capture_scene.h"
#include "app/game_scene.h"
#include "app/runtime.h"
#include "platform/desktop/desktop_window.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/input.h"
#include "platform/log.h"
#include "match/qa.h"
#include "screens/capture/game_manager_ua.h"

namespace {
using Wall = std::chrono::steady_clock;
double Ms(Wall::time_point a, Wall::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// One match of the scene per iteration: the driver queues the frame's inputs,
// or says the match is over.
using Driver = std::function<bool(engine::Engine&)>;
using Scene = engine::Engine::SceneDefinition (*)(const std::filesystem::path&);

void MeasureMatch(benchmark::State& state, Scene scene, const std::function<Driver()>& newDriver) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto dir = std::filesystem::temp_directory_path() / "quizstudio-bench-render-match";
    std::filesystem::remove_all(dir);
    AppOptions o;
    o.dataDir = dir.string();
    o.contentDir = QS_SOURCE_DIR "/content";
    o.seed = 11;
    engine::Log::SetStderr(false);
    Runtime runtime(o);
    engine::desktop::DesktopWindow window({static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), ""});
    engine::desktop::SceneRenderer renderer(window.renderer());
    renderer.SetHalfResolutionMotion(true);
    engine::Engine& e = runtime.engine();
    e.SetSceneDefinition(scene(runtime.contentDir()));
    e.LoadScene();
    std::vector<double> frames, bare;
    size_t triangles = 0;
    for (auto _ : state) {
        Driver drive = newDriver();
        for (auto t0 = Wall::now(); drive(e); t0 = Wall::now()) {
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
    ReportFrames(state, frames, bare);
    state.counters["max_triangles"] = static_cast<double>(triangles);
    e.Quit();
    engine::Log::SetStderr(true);
    std::filesystem::remove_all(dir);
}

// The operator answers each question with A as soon as it is up, types the
// typed question's word, and the run ends two seconds into the winner's view
// (then Escape starts the next one).
class OperatorDriver {
public:
    bool operator()(engine::Engine&) {
        if (held_ != engine::KeyCode::None) {  // a key is up again before the next
            engine::Input::QueueKeyUp(held_);
            held_ = engine::KeyCode::None;
            return true;
        }
        GameManager_UA* gm = GameManager_UA::instance.get();
        if (!gm) return true;
        if (gm->currentTurnIndex >= gm->countTurn) return Finish();
        if (gm->countPlayerDontAnswer <= 0 || answered_ == gm->currentTurnIndex) return true;
        const std::string& word = gm->currentQuestion->goodAnswer;
        if (gm->typingActivate && typed_ < word.size()) {
            Press(engine::KeyFromName(std::string(1, static_cast<char>(std::toupper(word[typed_++])))));
            return true;
        }
        Press(gm->typingActivate ? engine::KeyCode::Return : engine::KeyCode::A);
        answered_ = gm->currentTurnIndex;
        return true;
    }

private:
    void Press(engine::KeyCode key) {
        engine::Input::QueueKeyDown(key);
        held_ = key;
    }
    bool Finish() {
        if (++after_ < 120) return true;
        engine::Input::QueueKeyDown(engine::KeyCode::Escape);
        held_ = engine::KeyCode::Escape;
        return false;
    }
    engine::KeyCode held_ = engine::KeyCode::None;
    int answered_ = -1;
    size_t typed_ = 0;
    int after_ = 0;
};
}  // namespace

static void BM_ScriptedMatchFrames(benchmark::State& state) {
    MeasureMatch(state, GameScene, [] {
        auto player = std::make_shared<AutoPlayer>(1, 70, 11);
        return Driver([player](engine::Engine& e) {
            if (player->done()) return false;
            player->BeforeFrame(e);
            return true;
        });
    });
}
BENCHMARK(BM_ScriptedMatchFrames)->Apply(BothWindowSizes)->Unit(benchmark::kMillisecond)->Iterations(2);

static void BM_CaptureMatchFrames(benchmark::State& state) {
    MeasureMatch(state, CaptureScene, [] { return Driver(OperatorDriver()); });
}
BENCHMARK(BM_CaptureMatchFrames)->Apply(BothWindowSizes)->Unit(benchmark::kMillisecond)->Iterations(2);
