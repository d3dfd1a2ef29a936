// Frame time of the real game in the window while a rewarded video plays
// (the desktop ad network's full-screen trailer) and while reward bubbles
// cross the studio during a match, each against a bare clear-and-present
// loop in the same window and run; software renderer at 540 x 960 under the
// offscreen driver, half-resolution motion as in the game's window.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/autoplay.h"
#include "app/game_scene.h"
#include "app/runtime.h"
#include "bench/bare_loop.h"
#include "platform/desktop/desktop_window.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/log.h"
#include "platform/services/desktop_ad_network.h"
#include "platform/services/services.h"
#include "rewards/bubble_manager.h"
#include "rewards/bubble_script.h"
#include "rewards/rb_free_currency.h"

namespace {
double At(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5))];
}
engine::DesktopAdNetwork* Network() {
    return dynamic_cast<engine::DesktopAdNetwork*>(engine::Services::Get().adMediation.get());
}

// The game in a window; `measure` says which frames count.
struct Window {
    std::filesystem::path dir;
    std::unique_ptr<Runtime> runtime;
    engine::desktop::DesktopWindow window;
    engine::desktop::SceneRenderer renderer{window.renderer()};

    explicit Window(const char* name) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        dir = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dir);
        AppOptions o;
        o.dataDir = dir.string();
        o.contentDir = QS_SOURCE_DIR "/content";
        o.seed = 11;
        engine::Log::SetStderr(false);
        runtime = std::make_unique<Runtime>(o);
        renderer.SetHalfResolutionMotion(true);
        game().SetSceneDefinition(GameScene(runtime->contentDir()));
        game().LoadScene();
    }
    ~Window() {
        game().Quit();
        engine::Log::SetStderr(true);
        std::filesystem::remove_all(dir);
    }
    engine::Engine& game() { return runtime->engine(); }
    double Frame(const std::function<void()>& before = nullptr) {
        auto t0 = Wall::now();
        if (before) before();
        game().Step(Runtime::kFrameTime);
        renderer.Render(game());
        window.Present();
        return Ms(t0, Wall::now());
    }
    std::vector<double> Bare() { return BareFrames(window); }
};

void Report(benchmark::State& state, const std::vector<double>& frames, const std::vector<double>& bare) {
    state.counters["median_ms"] = At(frames, 0.5);
    state.counters["p99_ms"] = At(frames, 0.99);
    state.counters["bare_median_ms"] = At(bare, 0.5);
    state.counters["vs_bare"] = At(frames, 0.5) / std::max(1e-9, At(bare, 0.5));
    state.counters["frames"] = static_cast<double>(frames.size());
}
}  // namespace

static void BM_RewardedVideoFrames(benchmark::State& state) {
    Window w("quizstudio-bench-video");
    std::vector<double> frames;
    for (auto _ : state) {
        RB_FreeCurrency* button = nullptr;
        for (int i = 0; i < 60 * 60 && !(button && button->gameObject().activeSelf()); ++i) {
            w.Frame();
            button = w.game().FindObjectOfType<RB_FreeCurrency>(true);
        }
        if (!button) break;
        button->Press();
        w.Frame();
        while (Network() && Network()->playing()) frames.push_back(w.Frame());
    }
    Report(state, frames, w.Bare());
}
BENCHMARK(BM_RewardedVideoFrames)->Unit(benchmark::kMillisecond)->Iterations(2);

static void BM_BubblesCrossingFrames(benchmark::State& state) {
    Window w("quizstudio-bench-bubbles");
    std::vector<double> frames;
    for (auto _ : state) {
        AutoPlayer player(2, 70, 11);
        while (!player.done()) {
            bool crossing = false;
            for (BubbleScript* b : w.game().FindObjectsOfType<BubbleScript>()) crossing = crossing || b->isActiveAndEnabled();
            const double ms = w.Frame([&] { player.BeforeFrame(w.game()); });
            if (crossing) frames.push_back(ms);
        }
    }
    Report(state, frames, w.Bare());
}
BENCHMARK(BM_BubblesCrossingFrames)->Unit(benchmark::kMillisecond)->Iterations(1);
